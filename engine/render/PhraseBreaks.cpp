#include "engine/render/PhraseBreaks.h"

#include <algorithm>

#include "engine/render/LabelBMFont.h"

namespace engine {

namespace {
std::shared_ptr<const PhraseBreaks>& table() {
    static std::shared_ptr<const PhraseBreaks> current;
    return current;
}
}  // namespace

std::shared_ptr<const PhraseBreaks> PhraseBreaks::parse(std::string_view fileText) {
    auto breaks = std::make_shared<PhraseBreaks>();
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        Entry entry;
        size_t piece = start;
        while (piece <= end) {
            size_t tab = fileText.find('\t', piece);
            if (tab == std::string_view::npos || tab > end) tab = end;
            const std::vector<char32_t> chars =
                decodeUtf8(std::string(fileText.substr(piece, tab - piece)));
            if (!chars.empty()) {
                entry.boundary.resize(entry.text.size(), false);
                entry.boundary.push_back(true);
                entry.text.append(chars.begin(), chars.end());
            }
            piece = tab + 1;
        }
        entry.boundary.resize(entry.text.size() + 1, false);
        entry.boundary.back() = true;
        if (entry.text.size() > 1) breaks->entries_.push_back(std::move(entry));
        start = end + 1;
    }
    for (size_t i = 0; i < breaks->entries_.size(); ++i)
        breaks->byFirst_[breaks->entries_[i].text[0]].push_back(i);
    for (auto& [first, list] : breaks->byFirst_)
        std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            return breaks->entries_[a].text.size() > breaks->entries_[b].text.size();
        });
    return breaks;
}

void PhraseBreaks::install(std::shared_ptr<const PhraseBreaks> breaks) {
    table() = std::move(breaks);
}

const PhraseBreaks* PhraseBreaks::installed() {
    return table().get();
}

void PhraseBreaks::markInner(const std::vector<char32_t>& p, std::vector<bool>& inner) const {
    inner.assign(p.size(), false);
    for (size_t i = 0; i < p.size();) {
        auto found = byFirst_.find(p[i]);
        const Entry* match = nullptr;
        if (found != byFirst_.end()) {
            for (size_t index : found->second) {
                const Entry& e = entries_[index];
                if (e.text.size() <= p.size() - i &&
                    std::equal(e.text.begin(), e.text.end(), p.begin() + i)) {
                    match = &e;
                    break;
                }
            }
        }
        if (!match) {
            ++i;
            continue;
        }
        for (size_t k = 1; k < match->text.size(); ++k)
            if (!match->boundary[k]) inner[i + k] = true;
        i += match->text.size();
    }
}

std::vector<std::u32string> PhraseBreaks::phrasesOf(const std::u32string& paragraph) const {
    std::vector<std::u32string> phrases;
    for (const Entry& e : entries_) {
        if (e.text != paragraph) continue;
        for (size_t k = 0; k < e.text.size(); ++k) {
            if (e.boundary[k]) phrases.emplace_back();
            phrases.back() += e.text[k];
        }
        break;
    }
    return phrases;
}

}  // namespace engine
