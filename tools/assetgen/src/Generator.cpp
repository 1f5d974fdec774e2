#include "Generator.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "AssetTable.h"
#include "BitmapFont.h"
#include "FontFace.h"
#include "GameData.h"
#include "JisCharacters.h"
#include "PhraseTable.h"
#include "Png.h"
#include "Sheet.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "audio/Encoders.h"
#include "audio/Sounds.h"
#include "engine/base/Log.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

using Job = std::function<bool()>;

std::string dirOf(const GeneratorOptions& o, Folder f) {
    return (fs::path(o.outRoot) / folderName(f)).string();
}

// One table entry can expand to several files, for instance depending on the boss count. Each job
// copies its `n`, because the list from `expand` is gone when the job runs, but refers to `e`, so
// the table must outlive the jobs.
void addPictureJobs(std::vector<Job>& jobs, const GeneratorOptions& o, const PaintContext& ctx) {
    for (const PictureEntry& e : pictureTable())
        for (const NamedIndex& n : expand(e, ctx.bossCount))
            jobs.push_back([&o, &ctx, &e, n] {
                Image img =
                    e.paint(ctx, n.index, e.widthPt * kContentScale, e.heightPt * kContentScale);
                return writePng(dirOf(o, e.folder) + "/" + n.name, img);
            });
}

Job characterSheetJob(const GeneratorOptions& o, const CharacterSheet& sheet,
                      const std::function<Image(int, int, int, int)>& paint) {
    return [&o, &sheet, paint] {
        std::vector<SheetFrame> frames;
        const int w = sheet.frameWidthPt * kContentScale, h = sheet.frameHeightPt * kContentScale;
        const std::string base = sheet.baseName;
        if (sheet.directions == 0) {
            for (int i = 0; i < sheet.poses; ++i) {
                int index = sheet.first + i;
                frames.push_back(
                    {formatName((base + "_%d.png").c_str(), index), paint(index, 0, w, h)});
            }
        } else {
            for (int p = 0; p < sheet.poses; ++p)
                for (int d = 0; d < sheet.directions; ++d)
                    frames.push_back(
                        {formatName((base + "_%d_%d.png").c_str(), p, d), paint(p, d, w, h)});
        }
        return writeSheet(dirOf(o, Folder::Image), base, frames);
    };
}

void addSheetJobs(std::vector<Job>& jobs, const GeneratorOptions& o, const PaintContext& ctx) {
    // The lambda supplies the paint context and drops the direction, so that `art::monster` fits
    // the painter signature that the hero and priest painters already have.
    jobs.push_back(characterSheetJob(o, kMonsterSheet, [&ctx](int kind, int, int w, int h) {
        return art::monster(ctx, kind, w, h);
    }));
    jobs.push_back(characterSheetJob(o, kPlayerSheet, art::hero));
    jobs.push_back(characterSheetJob(o, kPriestSheet, art::priest));
    for (const EffectEntry& e : effectTable())
        jobs.push_back([&o, &e] {
            std::vector<SheetFrame> frames;
            for (int i = 0; i < e.frames; ++i) {
                Image frame = e.paint(e.variant, i, e.frames, e.frameWidthPt * kContentScale,
                                      e.frameHeightPt * kContentScale);
                // Softening changes the frame in place, so it must come before the frame is moved
                // into the list. The flag is true for effects without normal blending.
                fx::softenEdges(frame, !e.normalBlend);
                frames.push_back(
                    {std::string(e.baseName) + "_" + std::to_string(i) + ".png", std::move(frame)});
            }
            return writeSheet(dirOf(o, Folder::Effect), e.baseName, frames);
        });
}

std::set<char32_t> asciiSet() {
    std::set<char32_t> s;
    // From space to tilde, 95 characters; 127 is a control character and stays out.
    for (char32_t c = 32; c < 127; ++c) s.insert(c);
    return s;
}

// Everything a label may show, in three groups: the texts of the game data
// and of the server; kana, punctuation and full-width forms; the rest of the
// standard set (the level-1 kanji and symbols), for names and texts from
// partners and the server. The game's own texts thus fill the first page
// alone, and the screens of the game decode only that page.
struct FontCharacters {
    std::set<char32_t> game, kana, rest;
};

// The groups may overlap: a hiragana used by the game's texts is in both `game` and `kana`. The
// ranges below include both ends.
FontCharacters gameTextSet(const GameData& data, const std::set<char32_t>& server,
                           const std::set<char32_t>& jis) {
    FontCharacters f;
    f.game = asciiSet();
    f.game.insert(data.textCharacters.begin(), data.textCharacters.end());
    f.game.insert(server.begin(), server.end());
    for (char32_t c = 0x3000; c <= 0x301F; ++c) f.kana.insert(c);  // CJK punctuation
    for (char32_t c = 0x3041; c <= 0x3096; ++c) f.kana.insert(c);  // hiragana
    for (char32_t c = 0x309B; c <= 0x30FF; ++c) f.kana.insert(c);  // katakana
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) f.kana.insert(c);  // full-width forms
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) f.kana.insert(c);  // half-width kana
    f.rest = jis;
    return f;
}

void addFontJobs(std::vector<Job>& jobs, const GeneratorOptions& o, const FontFace& face,
                 FontCharacters chars) {
    using namespace palette;
    // The small face is what a label falls back to when the main one, shrunk
    // as far as it may be, still does not fit its box.
    jobs.push_back([&o, &face, chars] {
        return writeBitmapFont(dirOf(o, Folder::Font), "LevelUp_Small", face, chars.game,
                               {22, 2, white, rgb(0xfff4d0), ink}, {chars.kana, chars.rest});
    });
    jobs.push_back([&o, &face, chars = std::move(chars)] {
        return writeBitmapFont(dirOf(o, Folder::Font), "LevelUp", face, chars.game,
                               {32, 3, white, rgb(0xfff4d0), ink}, {chars.kana, chars.rest});
    });
    jobs.push_back([&o, &face] {
        return writeBitmapFont(dirOf(o, Folder::Font), "LevelUp_En", face, asciiSet(),
                               {40, 4, goldLight, orange, ink});
    });
}

// `make` is called inside the job, so the sounds are computed on the worker threads too. Effects
// become WAV and music MP3, side by side in the same folder.
void addSoundJobs(std::vector<Job>& jobs, const GeneratorOptions& o) {
    for (const audio::SoundEntry& e : audio::soundTable())
        jobs.push_back(
            [&o, &e] { return audio::writeWav(dirOf(o, Folder::Sound) + "/" + e.name, e.make()); });
    for (const audio::MusicEntry& e : audio::musicTable())
        jobs.push_back(
            [&o, &e] { return audio::writeMp3(dirOf(o, Folder::Sound) + "/" + e.name, e.make()); });
}

// Runs each job once and returns true only if none failed. A failed job does not stop the others,
// so one run can report several failures.
bool runJobs(const std::vector<Job>& jobs, int threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // The atomic `next++` gives each index to one thread alone, in list order. A thread ends
        // when it draws an index past the end.
        for (size_t i; (i = next++) < jobs.size();)
            if (!jobs[i]()) ok = false;
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so 4 threads means 3 new ones; with 1 or less the caller does
    // the whole list itself.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers use the counters and the job list by reference, so they must be joined before
    // this function returns.
    for (std::thread& t : pool) t.join();
    return ok;
}

}  // namespace

bool generatePack(const GeneratorOptions& o) {
    std::unique_ptr<FontFace> face =
        o.fontPath.empty() ? FontFace::openDefault() : FontFace::open(o.fontPath);
    if (!face) return false;
    for (Folder f : {Folder::Effect, Folder::Font, Folder::Image, Folder::Sound})
        fs::create_directories(dirOf(o, f));
    const GameData data = readGameData(o.dataRoot);
    std::set<char32_t> server;
    if (!readStringLiteralCharacters(o.serverMessages, server)) return false;
    std::set<char32_t> jis = jisX0208Rows(1, kJisSymbolRowsLast);
    std::set<char32_t> kanji = jisX0208Rows(kJisLevel1First, kJisLevel1Last);
    if (jis.empty() || kanji.empty()) return false;
    jis.insert(kanji.begin(), kanji.end());
    std::string serverSource;
    if (std::ifstream in(o.serverMessages, std::ios::binary); in)
        serverSource.assign(std::istreambuf_iterator<char>(in), {});
    const std::vector<std::string> paragraphs =
        shippedJapaneseParagraphs(o.dataRoot, stringLiterals(serverSource));
    const PaintContext ctx{face.get(), data.bossCount};
    // Fonts and music are the longest jobs: start them first.
    std::vector<Job> jobs;
    addFontJobs(jobs, o, *face, gameTextSet(data, server, jis));
    jobs.push_back([&o, &paragraphs] {
        return writePhraseTable((fs::path(o.outRoot) / "HD" / kPhraseTableName).string(),
                                paragraphs);
    });
    addSoundJobs(jobs, o);
    addSheetJobs(jobs, o, ctx);
    addPictureJobs(jobs, o, ctx);
    if (!runJobs(jobs, o.threads)) {
        engine::log("assetgen: the asset pack is incomplete");
        return false;
    }
    return true;
}

}  // namespace assetgen
