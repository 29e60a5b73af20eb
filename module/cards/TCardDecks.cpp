/*
 * Stores the current deal's cards as indexes in dealing order, converting them to and from code
 * strings. SetCards wraps its rewrite in BeginUpdate and EndUpdate, so Updating reports true while
 * it runs.
 */
#include "cards/TCardDecks.h"

#include <cstdlib>
#include <ctime>

TCardDecks::TCardDecks() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void TCardDecks::Clear() {
    m_cards.clear();
}

void TCardDecks::Add(VestranoFunc::TCardIndex index) {
    // Accepts card indexes and HiddenCardIndex, and drops anything larger.
    if (index <= VestranoFunc::HiddenCardIndex)
        m_cards.push_back(index);
}

std::string TCardDecks::GetCards() const {
    std::string cards;
    cards.reserve(m_cards.size());
    for (const VestranoFunc::TCardIndex index : m_cards)
        cards.push_back(VestranoFunc::CodeOfIndex(index));
    return cards;
}

void TCardDecks::SetCards(std::string_view cards) {
    // When the content is unchanged, the function returns without ever setting the update flag.
    if (cards == GetCards())
        return;
    BeginUpdate();
    // The flag must not stay set when an allocation fails.
    struct EndUpdateGuard {
        TCardDecks &decks;
        ~EndUpdateGuard() { decks.EndUpdate(); }
    } guard{*this};
    Clear();
    for (const char c : cards) {
        const int index = VestranoFunc::ShownIndexOf(c);
        // ShownIndexOf returns -1 for bytes that are neither card codes nor the hidden card, and
        // those bytes are skipped.
        if (index >= 0)
            Add(static_cast<VestranoFunc::TCardIndex>(index));
    }
}
