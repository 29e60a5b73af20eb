/*
 * Keeps the ordered list of cards in one hand and answers queries about it as strings of
 * one-character codes, one code per card in list order. The graphic control owns an instance and
 * reaches single cards through Item. It finds cards by code through ClaimFromLast, which hands
 * matching indices to a callback.
 */
#include "controls/TCardGroupData.h"

#include <utility>

using VestranoFunc::TCardInfo;

namespace {

char CodeOf(const TCardInfo &info) {
    return VestranoFunc::CodeOfIndex(info.Index);
}

template <typename Predicate>
std::string CodesWhere(const std::vector<TCardInfo> &items, Predicate wanted) {
    std::string codes;
    for (const TCardInfo &info : items) {
        if (wanted(info))
            codes += CodeOf(info);
    }
    return codes;
}

} // namespace

TCardGroupData::TCardGroupData() = default;

TCardGroupData::~TCardGroupData() = default;

void TCardGroupData::Add(const TCardInfo &info) {
    // A card whose index is above the hidden-card index is dropped without notice.
    if (info.Index <= VestranoFunc::HiddenCardIndex)
        m_items.push_back(info);
}

void TCardGroupData::Delete(int i) {
    if (IsIndex(i))
        m_items.erase(m_items.begin() + i);
}

void TCardGroupData::Clear() {
    m_items.clear();
}

void TCardGroupData::Sort() {
    const int count = Count();
    // Compares every pair (i, j) with i < j and swaps them when the comparison is positive.
    // Without an OnCompare handler the pair swaps when item i has the smaller Index, which leaves
    // the list in descending Index order.
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            int compare = 0;
            // The handler starts from compare = 0 and must set it above zero to swap the pair.
            if (OnCompare)
                OnCompare(this, m_items[size_t(i)], m_items[size_t(j)], compare);
            else
                compare = m_items[size_t(i)].Index < m_items[size_t(j)].Index ? 1 : 0;
            if (compare > 0)
                std::swap(m_items[size_t(i)], m_items[size_t(j)]);
        }
    }
}

std::string TCardGroupData::Cards() const {
    return CodesWhere(m_items, [](const TCardInfo &) { return true; });
}

std::string TCardGroupData::SelectedCards() const {
    return CodesWhere(m_items, [](const TCardInfo &info) { return info.Selected; });
}

std::string TCardGroupData::HighlightedCards() const {
    return CodesWhere(m_items,
                      [](const TCardInfo &info) { return info.Tint != VestranoFunc::clNone; });
}

std::string TCardGroupData::LabelledCards() const {
    return CodesWhere(m_items, [](const TCardInfo &info) {
        // A card counts as labelled only when it has a shown value set and that value differs from
        // its own.
        return info.ShownValue != 0 && info.ShownValue != info.Value;
    });
}

void TCardGroupData::ClaimFromLast(std::string_view cards,
                                   const std::function<void(int)> &claim) const {
    std::string remaining(cards);
    // Each code in `cards` claims one card, searching from the end: with hand codes "ABA" and
    // cards "A", only index 2 is claimed. Codes with no matching card are ignored, and the loop
    // stops once every code is used. Going from the end lets `claim` delete the item it is given
    // without shifting the ones still to visit.
    for (int i = Count() - 1; i >= 0 && !remaining.empty(); --i) {
        const size_t at = remaining.find(CodeOf(m_items[size_t(i)]));
        if (at == std::string::npos)
            continue;
        remaining.erase(at, 1);
        claim(i);
    }
}
