/*
 * Builds the local player's picture buttons, the two joker-choice panels and the drag tip, all as
 * hidden children of the client, and wires each click to a private action. Each action checks the
 * table's phase, the own seat and whose turn it is before it asks TVestranoTable to apply or send
 * anything. Refresh decides what is visible from the table's state and Layout then places it, so
 * Refresh has to run first: the play button's position depends on whether Pass is hidden.
 * UpdatePlayHint runs after each selection change, enabling the play button and filling the choice
 * panels. A single-shot timer ends the previous-trick view.
 */
#include "game/TPlayerControls.h"

#include "cards/VestranoFunc.h"
#include "common/Gbk.h"
#include "controls/TCardGroupGraphic.h"
#include "game/TTablePicture.h"
#include "game/TVestranoClient.h"
#include "game/TableGeometry.h"
#include "platform/ResourceImages.h"
#include "widgets/TPictureButton.h"

#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace VF = VestranoFunc;
namespace TG = TableGeometry;
using TPhase = TVestranoTable::TPhase;
using TSortMode = TVestranoTable::TSortMode;

namespace {

// The state pictures of a button share a name up to its last character.
std::string StatePicture(std::string name, char state) {
    // Every name passed in ends in the state digit '1'. Swapping that last character gives the
    // sibling pictures, e.g. "KepVestrano_BITMAPREADY1" becomes "KepVestrano_BITMAPREADY2" for the
    // pressed state.
    name.back() = state;
    return name;
}

// For the bomb button, SelectGroups joins the groups of each of these sizes, largest first: sizes
// 8, 7, 6, 5 and then 4.
constexpr std::array BombSizes = {8, 7, 6, 5, 4};

} // namespace

// The controls are a QObject child of the client, and every widget made here has the client as its
// parent. They all start hidden; Refresh alone decides what is shown.
TPlayerControls::TPlayerControls(TVestranoClient &client)
    : QObject(&client)
    , m_client(client) {
    PicButtonReady = MakeButton("KepVestrano_BITMAPREADY1", nullptr);
    // Only the play button gets a gray picture. It is the one that DisablePlay and UpdatePlayHint
    // disable.
    PicButtonFetch = MakeButton("KepVestrano_BITMAPFETCH1", nullptr, true);
    PicButtonPass = MakeButton("KepVestrano_BITMAPPASS1", nullptr);
    PicButtonPrior = MakeButton("KepVestrano_BITMAPPRIOR1", "查看上一轮出的牌");
    PicButtonResume = MakeButton("KepVestrano_BITMAPRESUME1", nullptr);
    PicButtonTakeLeft = MakeButton("KepVestrano_BITMAPTAKELEFT1", "可将选中的牌放置牌的左侧");
    PicButtonSingleCard = MakeButton("KepVestrano_BITMAPSINGLECARD1", "单张");
    PicButtonTwoCard = MakeButton("KepVestrano_BITMAPTWOCARD1", "对子");
    PicButtonThreeCard = MakeButton("KepVestrano_BITMAPTHREECARD1", "三张");
    PicButtonBombCard = MakeButton("KepVestrano_BITMAPBOMBCARD1", "炸弹");
    PicButtonMuchToFew = MakeButton("KepVestrano_BITMAPMUCHTOFEW1", "从多到少");
    PicButtonToBig = MakeButton("KepVestrano_BITMAPTOBIG1", "从大到小");
    PicButtonToLittle = MakeButton("KepVestrano_BITMAPTOLITTLE1", "从小到大");
    static constexpr std::array FenPictures = {
        "KepVestrano_BITMAPONEFEN1",  "KepVestrano_BITMAPTWOFEN1",  "KepVestrano_BITMAPTHREEFEN1",
        "KepVestrano_BITMAPFOURFEN1", "KepVestrano_BITMAPFIVEFEN1", "KepVestrano_BITMAPSIXFEN1"};
    // The tag of each bid button is its point value, from 1 to 6. Bid sends the sender's tag, so
    // the six buttons share one handler.
    for (size_t i = 0; i < PicButtonFen.size(); ++i) {
        PicButtonFen[i] = MakeButton(FenPictures[i], nullptr);
        PicButtonFen[i]->SetTag(int(i) + 1);
    }
    PicButtonDontDeclare = MakeButton("KepVestrano_BITMAPDONTDECLARE1", nullptr);
    // Because the tag is GameRecordCodec::NoBid, declining goes through the same Bid path as a
    // point bid.
    PicButtonDontDeclare->SetTag(int(GameRecordCodec::NoBid));
    PicButtonBottomCard = MakeButton("KepVestrano_BITMAPBOTTOMCARD1", nullptr);

    PicButtonReady->OnClick = [this](TPictureButton *) {
        Ready();
    };
    PicButtonFetch->OnClick = [this](TPictureButton *) {
        PlaySelection();
    };
    PicButtonPass->OnClick = [this](TPictureButton *) {
        Pass();
    };
    PicButtonPrior->OnClick = [this](TPictureButton *) {
        ShowPreviousTrick();
    };
    PicButtonResume->OnClick = [this](TPictureButton *) {
        ResumeTrick();
    };
    PicButtonTakeLeft->OnClick = [this](TPictureButton *) {
        TakeLeft();
    };
    const std::array<std::pair<TPictureButton *, TGroupKind>, 4> groups = {
        {{PicButtonSingleCard, TGroupKind::Singles},
         {PicButtonTwoCard, TGroupKind::Pairs},
         {PicButtonThreeCard, TGroupKind::Triples},
         {PicButtonBombCard, TGroupKind::Bombs}}};
    // The kind is captured by value per button, so the four group buttons share one lambda shape
    // without sharing state.
    for (const auto &group : groups)
        group.first->OnClick = [this, kind = group.second](TPictureButton *) {
            SelectGroups(kind);
        };
    // Acts as a toggle. In ManyToFew it switches to BigToSmall; from any other mode it switches to
    // ManyToFew.
    PicButtonMuchToFew->OnClick = [this](TPictureButton *) {
        if (CanArrange())
            SetSortMode(m_client.Table().SortMode() == TSortMode::ManyToFew ? TSortMode::BigToSmall
                                                                            : TSortMode::ManyToFew);
    };
    PicButtonToBig->OnClick = [this](TPictureButton *) {
        if (CanArrange())
            SetSortMode(TSortMode::BigToSmall);
    };
    PicButtonToLittle->OnClick = [this](TPictureButton *) {
        if (CanArrange())
            SetSortMode(TSortMode::SmallToBig);
    };
    for (TPictureButton *button : PicButtonFen)
        button->OnClick = [this](TPictureButton *sender) {
            Bid(sender->Tag());
        };
    PicButtonDontDeclare->OnClick = [this](TPictureButton *sender) {
        Bid(sender->Tag());
    };
    PicButtonBottomCard->OnClick = [this](TPictureButton *) {
        ToggleBottomCards();
    };

    // Each panel pairs a background picture with a card group. The group is not selectable and
    // sorts by rank alone (an empty hand order). Pressing the left or right button over one of its
    // cards (HitTest not negative) plays choice i.
    for (int i = 0; i < ChoiceCount; ++i) {
        ChoicePanels[size_t(i)] = new TTablePicture(&client);
        ChoicePanels[size_t(i)]->SetPicture(Platform::ResourceImage("KepVestrano_IMAGECANSELECT"));
        ChoicePanels[size_t(i)]->hide();
        auto *cards = new TCardGroupGraphic(&client);
        cards->SetCanSelect(false);
        cards->SetCardSpacing(TG::ChoiceSpacing);
        cards->SetOnCompare([](TCardGroupData *, const VF::TCardInfo &a, const VF::TCardInfo &b,
                               int &compare) { compare = VF::CompareForDisplay(a, b, {}); });
        cards->SetAutoSort(true);
        cards->OnMouseDown = [this, i](TCardGroupGraphic *sender, QMouseEvent *event) {
            if (sender->HitTest(event->position().toPoint()) >= 0 &&
                (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
                PlayChoice(i);
        };
        cards->hide();
        ChoiceCards[size_t(i)] = cards;
    }
    DragTip = new TTablePicture(&client);
    DragTip->SetPicture(Platform::ResourceImage("KepVestrano_BITMAPNoSelect1"));
    DragTip->hide();

    // The interval is in milliseconds, so the previous trick stays up for 2 seconds unless
    // ResumeTrick ends it first.
    m_previousTimer.setInterval(PreviousTrickInterval);
    m_previousTimer.setSingleShot(true);
    connect(&m_previousTimer, &QTimer::timeout, this,
            [this] { m_client.Table().SetShowPrevious(false); });
}

TPlayerControls::~TPlayerControls() = default;

TPictureButton *TPlayerControls::MakeButton(const char *firstPicture, const char *hint,
                                            bool withGray) {
    auto *button = new TPictureButton(&m_client);
    const std::string name = firstPicture;
    button->SetCommPicture(Platform::ResourceImage(name));
    button->SetDownPicture(Platform::ResourceImage(StatePicture(name, '2')));
    button->SetMovePicture(Platform::ResourceImage(StatePicture(name, '3')));
    if (withGray)
        button->SetGrayPicture(Platform::ResourceImage(StatePicture(name, '4')));
    button->SetOffsetX(0);
    button->SetOffsetY(0);
    // Hints are written in UTF-8 here and converted to GBK for the button.
    if (hint) {
        button->SetHint(Gbk::FromUtf8(hint));
        button->SetShowHint(true);
    }
    button->hide();
    return button;
}

// ---- Visibility and places --------------------------------------------------------------

void TPlayerControls::Refresh() {
    const TVestranoTable &table = m_client.Table();
    const TVestranoTableHost &host = table.Host();
    const bool running = host.GameRunning();
    const bool player = host.OwnIsPlayer();
    const int own = host.OwnSeat();
    const bool ownTurn = own == table.CurrentSeat();
    const TPhase phase = table.Phase();
    const bool playing = phase == TPhase::Playing;
    const bool bidding = phase == TPhase::Bidding && player && ownTurn;
    const std::string hand = m_client.OwnHand()->Cards();

    // Ready appears only between games, and only for a seated player whose seat is not yet marked
    // ready.
    PicButtonReady->setVisible(player && !running && !table.Seats()[size_t(own)].Ready);
    PicButtonFetch->setVisible(playing && player && ownTurn && !hand.empty());
    // This reads the play button's visibility set on the line above, so these two lines must stay
    // in this order. Pass is also hidden when the own seat made the last play.
    PicButtonPass->setVisible(!PicButtonFetch->isHidden() && own != table.LastPlayer());
    PicButtonPrior->setVisible(playing && !table.ShowPrevious());
    PicButtonResume->setVisible(playing && table.ShowPrevious());
    PicButtonTakeLeft->setVisible(running && !table.Dealing() && player && !hand.empty());
    // The group and many-to-few buttons are always shown. ShowSortToggle shows just one of the two
    // sort toggles.
    for (TPictureButton *button : {PicButtonSingleCard, PicButtonTwoCard, PicButtonThreeCard,
                                   PicButtonBombCard, PicButtonMuchToFew})
        button->show();
    ShowSortToggle(table.SortMode());
    const auto jokers = std::count_if(hand.begin(), hand.end(), [](char c) {
        return TVestranoTable::Jokers.find(c) != std::string_view::npos;
    });
    // The one-point bid is offered only while nobody has bid above 0 and the own hand holds fewer
    // than two jokers.
    PicButtonFen[0]->setVisible(bidding && table.HighestBid() <= 0 && jokers < 2);
    // Button i bids i+1 points and stays while the highest bid is below that. With a highest bid
    // of 3, only the 4, 5 and 6 buttons show.
    for (size_t i = 1; i < PicButtonFen.size(); ++i)
        PicButtonFen[i]->setVisible(bidding && table.HighestBid() < int64_t(i) + 1);
    // Once the own seat has declined (its bid is NoBid), the decline button no longer shows.
    PicButtonDontDeclare->setVisible(bidding && table.SeatBid(own) != GameRecordCodec::NoBid);
    PicButtonBottomCard->setVisible(playing);

    // The panels only matter when the own turn's selection has at least two interpretations.
    const bool choices =
        running && !table.Dealing() && player && ownTurn && table.Interpretations().size() >= 2;
    for (int i = 0; i < ChoiceCount; ++i) {
        ChoicePanels[size_t(i)]->setVisible(choices);
        ChoiceCards[size_t(i)]->setVisible(choices && ChoiceCards[size_t(i)]->Count() > 0);
    }
}

int TPlayerControls::PlayCentre() const {
    return TG::Centred(PicButtonFetch->width());
}

void TPlayerControls::PlacePass() {
    const bool choices = m_client.Table().Interpretations().size() >= 2;
    // With choices showing, Pass moves to a fixed spot beside them. Otherwise it sits
    // PlayOffsetWithPass left of the centre, mirroring the play button placed the same distance to
    // the right in Layout.
    PicButtonPass->move(choices ? TG::PassLeftBesideChoices : PlayCentre() - TG::PlayOffsetWithPass,
                        TG::ButtonRow);
}

void TPlayerControls::Layout() {
    PicButtonReady->move(TG::ReadyAt);
    // The play button is centred alone or shifted right of the centre to make room for Pass,
    // depending on Pass's visibility from the last Refresh.
    const int offset = PicButtonPass->isHidden() ? TG::PlayOffsetAlone : TG::PlayOffsetWithPass;
    PicButtonFetch->move(PlayCentre() + offset, TG::ButtonRow);
    PlacePass();
    PicButtonPrior->move(TG::PriorAt);
    PicButtonResume->move(TG::PriorAt);
    PicButtonTakeLeft->move(TG::TakeLeftAt);
    const std::array groups = {PicButtonSingleCard, PicButtonTwoCard, PicButtonThreeCard,
                               PicButtonBombCard};
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i]->move(TG::GroupButtonAt[i]);
    PicButtonMuchToFew->move(TG::MuchToFewAt);
    // Both sort toggles share one spot; ShowSortToggle keeps exactly one of them visible.
    PicButtonToBig->move(TG::SortToggleAt);
    PicButtonToLittle->move(TG::SortToggleAt);
    for (size_t i = 0; i < PicButtonFen.size(); ++i)
        PicButtonFen[i]->move(TG::OneFenLeft + TG::BidButtonStep * int(i), TG::ButtonRow);
    PicButtonDontDeclare->move(TG::DontDeclareAt);
    PicButtonBottomCard->move(TG::BottomCardAt);
    for (int i = 0; i < ChoiceCount; ++i) {
        ChoicePanels[size_t(i)]->move(TG::ChoicePanelAt[size_t(i)]);
        ChoiceCards[size_t(i)]->move(TG::ChoicePanelAt[size_t(i)] + TG::ChoiceCardsOffset);
    }
}

void TPlayerControls::RaiseButtons() {
    for (QWidget *button : std::initializer_list<QWidget *>{
             PicButtonReady, PicButtonFetch, PicButtonPass, PicButtonPrior, PicButtonResume,
             PicButtonTakeLeft, PicButtonSingleCard, PicButtonTwoCard, PicButtonThreeCard,
             PicButtonBombCard, PicButtonMuchToFew, PicButtonToBig, PicButtonToLittle})
        button->raise();
    for (TPictureButton *button : PicButtonFen)
        button->raise();
    PicButtonDontDeclare->raise();
    PicButtonBottomCard->raise();
}

void TPlayerControls::RaiseDragTip() {
    DragTip->raise();
}

void TPlayerControls::RaiseChoices() {
    for (int i = 0; i < ChoiceCount; ++i) {
        ChoicePanels[size_t(i)]->raise();
        ChoiceCards[size_t(i)]->raise();
    }
}

void TPlayerControls::RetireHintsAt(int tickCount) {
    // Runs once: after the tick count first exceeds HintTicks, the flag stops every later call.
    // Ready, Fetch, Pass and the bid buttons keep their hints.
    if (m_hintsRetired || tickCount <= HintTicks)
        return;
    m_hintsRetired = true;
    for (TPictureButton *button : {PicButtonPrior, PicButtonTakeLeft, PicButtonSingleCard,
                                   PicButtonTwoCard, PicButtonThreeCard, PicButtonBombCard,
                                   PicButtonMuchToFew, PicButtonToBig, PicButtonToLittle})
        button->SetShowHint(false);
}

// ---- Playing ----------------------------------------------------------------------------

bool TPlayerControls::MayPlay() const {
    const TVestranoTable &table = m_client.Table();
    return table.Phase() == TPhase::Playing && table.Host().OwnIsPlayer() &&
           table.Host().OwnSeat() == table.CurrentSeat();
}

void TPlayerControls::UpdatePlayHint() {
    if (!MayPlay())
        return;
    // The table checks the current selection and returns a check code plus the ways the jokers can
    // be read.
    const std::string selection = m_client.OwnHand()->SelectedCards();
    const auto [code, interpretations] = m_client.Table().CheckSelection(selection);
    for (int i = 0; i < ChoiceCount; ++i) {
        TCardGroupGraphic *cards = ChoiceCards[size_t(i)];
        cards->Clear();
        // With fewer than two readings, the panels stay empty after Clear.
        if (interpretations.size() < 2)
            continue;
        // Both panels show the same selected cards; each is labelled with the joker faces of its
        // own reading. Only the first ChoiceCount readings are shown.
        cards->SetCards(selection);
        cards->SetJokerLabels(interpretations[size_t(i)]);
    }
    // Only in play, where no deal runs.
    const bool choices = interpretations.size() >= 2;
    for (int i = 0; i < ChoiceCount; ++i) {
        ChoicePanels[size_t(i)]->setVisible(choices);
        ChoiceCards[size_t(i)]->setVisible(choices && ChoiceCards[size_t(i)]->Count() > 0);
    }
    PlacePass();
    // The play button works only when the check code is pcOk. Its hint is the text for that code,
    // so an invalid selection explains itself.
    PicButtonFetch->setEnabled(code == VF::pcOk);
    PicButtonFetch->SetHint(std::string(VF::PlayCheckTexts[size_t(code)]));
    PicButtonFetch->SetShowHint(true);
}

void TPlayerControls::DisablePlay() {
    PicButtonFetch->setEnabled(false);
    PicButtonFetch->SetHint({});
}

void TPlayerControls::EnablePass() {
    PicButtonPass->setEnabled(true);
}

void TPlayerControls::Play(const std::string &cards, const std::string &faces) {
    TVestranoTable &table = m_client.Table();
    const int own = table.Host().OwnSeat();
    // The play is applied to the local table first and is sent only when the table accepts it.
    if (table.ApplyPlay(own, cards, faces) == VF::pcOk)
        table.SendPlay(own, cards, faces);
}

void TPlayerControls::PlaySelection() {
    if (!MayPlay() || !PicButtonFetch->isEnabled())
        return;
    const auto &interpretations = m_client.Table().Interpretations();
    const std::string cards = m_client.OwnHand()->SelectedCards();
    // With no readings, the cards stand for themselves as faces; otherwise the first reading is
    // played.
    Play(cards, interpretations.empty() ? cards : interpretations.front());
}

// A choice beyond the list (the panels are hidden then) plays nothing rather than read
// past its end.
void TPlayerControls::PlayChoice(int tag) {
    if (!MayPlay() || !PicButtonFetch->isEnabled() || tag < 0 || tag >= ChoiceCount)
        return;
    const auto &interpretations = m_client.Table().Interpretations();
    // The panel holds the same cards as the selection, so the choice only changes the faces sent.
    const std::string cards = ChoiceCards[size_t(tag)]->Cards();
    if (interpretations.empty()) {
        Play(cards, cards);
        return;
    }
    if (size_t(tag) < interpretations.size())
        Play(cards, interpretations[size_t(tag)]);
}

void TPlayerControls::Pass() {
    TVestranoTable &table = m_client.Table();
    const int own = table.Host().OwnSeat();
    // A pass needs a play to beat, so the seat leading a trick cannot pass. It is sent only after
    // the table has applied it.
    if (MayPlay() && !table.PlayToBeat().empty() && table.ApplyPass(own))
        table.SendPass(own);
}

void TPlayerControls::Ready() {
    TVestranoTable &table = m_client.Table();
    if (table.Host().GameRunning() || !table.Host().OwnIsPlayer())
        return;
    // After readying, the last hand's result is cleared and the table is refreshed, so the result
    // board and Ready button hide.
    table.Host().SendReady();
    table.ClearResult();
    m_client.RefreshTable();
}

void TPlayerControls::Bid(int points) {
    TVestranoTable &table = m_client.Table();
    const int own = table.Host().OwnSeat();
    // The point value comes from the button's tag and is sent without being applied locally first.
    if (table.Phase() == TPhase::Bidding && own == table.CurrentSeat() &&
        table.Host().OwnIsPlayer())
        table.SendBid(own, points);
}

void TPlayerControls::ShowPreviousTrick() {
    m_client.Table().SetShowPrevious(true);
    // A click while the view is already up does not restart the timer, so repeated clicks do not
    // extend the 2 seconds.
    if (!m_previousTimer.isActive())
        m_previousTimer.start();
}

void TPlayerControls::ResumeTrick() {
    m_client.Table().SetShowPrevious(false);
    // Stopping the timer keeps a pending timeout from acting after the view is already closed.
    m_previousTimer.stop();
}

// ---- Arranging the hand -----------------------------------------------------------------

bool TPlayerControls::CanArrange() const {
    const TVestranoTable &table = m_client.Table();
    // Arranging needs a running game, a finished deal and at least one card in the own hand.
    return table.Host().GameRunning() && !table.Dealing() && m_client.OwnHand()->Count() > 0;
}

void TPlayerControls::SetSortMode(TSortMode mode) {
    TCardGroupGraphic *hand = m_client.OwnHand();
    // The table records the mode together with the current cards. Auto-sort is turned back on,
    // undoing TakeLeft's manual order, and the deal view is sorted to match.
    m_client.Table().SetSortMode(mode, hand->Cards());
    hand->SetAutoSort(true);
    m_client.OwnDealView()->Sort();
    ShowSortToggle(mode);
}

// The toggle offers the other of the two sorted orders.
void TPlayerControls::ShowSortToggle(TSortMode mode) {
    // SmallToBig offers ToBig. Every other mode, ManyToFew included, offers ToLittle.
    PicButtonToBig->setVisible(mode == TSortMode::SmallToBig);
    PicButtonToLittle->setVisible(mode != TSortMode::SmallToBig);
}

// The moved cards stay selected, so that the play button keeps telling what they make.
void TPlayerControls::TakeLeft() {
    TCardGroupGraphic *hand = m_client.OwnHand();
    const std::string selection = hand->SelectedCards();
    if (selection.empty())
        return;
    // Auto-sort must be off before SetCards, or the hand would re-sort and undo the move.
    hand->SetAutoSort(false);
    // The selected cards go first, to the left, followed by the hand without them.
    hand->SetCards(selection + VF::RemoveCards(hand->Cards(), selection));
    hand->SetSelectedCards(selection);
}

void TPlayerControls::SelectGroups(TGroupKind kind) {
    if (!CanArrange())
        return;
    TCardGroupGraphic *hand = m_client.OwnHand();
    const std::string cards = hand->Cards();
    std::string groups;
    if (kind == TGroupKind::Bombs)
        for (const int size : BombSizes)
            groups += VF::CardsInGroupsOf(cards, size);
    else
        groups = VF::CardsInGroupsOf(cards, int(kind));
    // Comparing both sides sorted makes the button a toggle: a second click on an already matching
    // selection clears it.
    const bool same = VF::SortCards(hand->SelectedCards(), true) == VF::SortCards(groups, true);
    hand->SetSelectedCards(same ? std::string() : groups);
}

void TPlayerControls::ToggleBottomCards() {
    const TVestranoTable &table = m_client.Table();
    if (!table.Host().GameRunning() || table.Dealing() || table.Bidding())
        return;
    TCardGroupGraphic *bottom = m_client.BottomCardsDisplay();
    // Flips the bottom cards' visibility. This is refused while no game runs or while dealing or
    // bidding.
    bottom->setVisible(bottom->isHidden());
}

void TPlayerControls::TrackDragTip(const TCardGroupGraphic *hand, QPoint tablePoint) {
    const TVestranoTable &table = m_client.Table();
    // The tip shows only for more than DragTipMinCards selected cards (5 or more), and only before
    // tick DragTipTicks. A null hand, as sent from the table's own mouse move, always hides it.
    const bool shown =
        hand && hand->CanSelect() && table.Host().GameRunning() && table.Host().OwnIsPlayer() &&
        hand->SelectedCards().size() > size_t(DragTipMinCards) && table.TickCount() < DragTipTicks;
    if (shown)
        DragTip->move(tablePoint + QPoint(0, TG::DragTipBelowMouse));
    DragTip->setVisible(shown);
}
