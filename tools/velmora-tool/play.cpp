// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool play: replays every branch of a game folder's story headless,
// through the scripted player on its manual clock and fake music device. Each
// run starts a new game from the title menu, clicks through the four chapters,
// answers "no" to the save question and picks, at every choice, an option no
// run has taken yet, else the one that leads soonest to such an option, else
// the one that leads soonest to the chapter's end. Runs go on while an option
// is left untaken and the last run took a new one. The endings are the last
// chapter's end scenes the runs finished the story on.

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/files.h"
#include "game/GameWindows.h"
#include "game/PictureCache.h"
#include "platform/dialogs.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tools/driver/Driver.h"
#include "tools/velmora-tool/command.h"
#include "tools/velmora-tool/story_graph.h"

namespace {

// Passes the game's boxes on to the driver, and tells the replay when the save
// question is waiting for its answer.
class QuestionWatch : public platform::Dialogs {
public:
    explicit QuestionWatch(platform::Dialogs& inner) : inner_(inner) {}
    // The count is above zero only while the inner call runs, so Next can see an open question
    // only when the driver asks for its next command from inside that call. It is a count, not a
    // flag, so a box nested in another does not clear the outer one.
    TModalResult MessageBox(const platform::MessageBoxRequest& request) override {
        const bool question = request.buttons == TMsgDlgButtons::YesNo;
        questions_ += question ? 1 : 0;
        const TModalResult result = inner_.MessageBox(request);
        questions_ -= question ? 1 : 0;
        return result;
    }
    // Counted like the question. The replay has no answer for a file dialog, so Next ends the run
    // when it finds one open.
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override {
        ++file_dialogs_;
        std::optional<std::string> result = inner_.FileDialog(request);
        --file_dialogs_;
        return result;
    }
    // The dialogs that were set before this one; PlayRun puts them back before the watch goes
    // away.
    platform::Dialogs& Inner() { return inner_; }
    bool QuestionOpen() const { return questions_ > 0; }
    bool FileDialogOpen() const { return file_dialogs_ > 0; }

private:
    platform::Dialogs& inner_;
    int questions_ = 0;
    int file_dialogs_ = 0;
};

// What the runs have covered of one chapter.
struct Coverage {
    // One flag per scene of the chapter, sized by Replay::Run before the first run. MarkReached
    // ignores scene numbers outside it.
    std::vector<bool> reached;
    // Choice scenes met, with the options taken there.
    std::map<int, std::array<bool, 3>> taken;
    // Scenes whose step failed: later runs go around them where they can.
    std::vector<bool> blocked;
};

// The part of the game's state that tells whether a step has run.
struct Position {
    std::int32_t chapter = 0;
    std::int32_t mode = 0;
    std::int32_t scene = 0;
    bool operator==(const Position&) const = default;
};

class Replay {
public:
    // Without keep_pictures every step reads and decodes its pictures afresh,
    // as the game does; the output is the same, only slower.
    Replay(std::string dir, bool keep_pictures)
        : dir_(std::move(dir)), keep_pictures_(keep_pictures) {}
    int Run();

private:
    // What Next asked for last. The result shows only when the driver comes back for another
    // command, so CheckOutcome judges it at the start of the following call.
    enum class Action { None, NewGame, Advance, Pick, Tick, Answer };

    struct RunState {
        bool started = false;
        bool finished = false;
        bool stuck = false;
        // Set once the run takes an option no earlier pick has taken; it is PlayRun's result and
        // decides whether another run may follow.
        bool new_option = false;
        std::ostringstream out;
        // Offset in out of the first character ScanOutput has not yet dealt with.
        std::size_t out_seen = 0;
        Action last = Action::None;
        // Where the game stood at the click, and where it would stand if the step of the drawn
        // scene had not run. Being at either one afterwards means the click got nowhere.
        Position before, failure;
        // The scene whose step the last click plays: the current scene for an advance, scene 0 for
        // a chapter card, the option's target for a pick.
        int drawn_chapter = 0, drawn_scene = 0;
        // Clicks made in the current chapter, held against StepLimit. Ticks and answers are not
        // counted.
        int steps_chapter = 0;
        std::map<int, std::string> picks;  // per chapter, "scene:option ..."
        std::vector<std::string> problems;
    };

    bool PlayRun(int number);
    // Gives the driver its next command, or nothing to end the run.
    std::optional<std::string> Next(driver::Driver& d, QuestionWatch& watch, RunState& rs);
    void CheckOutcome(driver::Driver& d, RunState& rs);
    void ScanOutput(driver::Driver& d, RunState& rs);
    std::optional<std::string> Stuck(driver::Driver& d, RunState& rs, const std::string& why);
    std::optional<std::string> TooLong(driver::Driver& d, RunState& rs) {
        // The counter was raised past the limit before this call, so one less is the number of
        // steps really played.
        return Stuck(d, rs,
                     "the chapter went on for " + std::to_string(rs.steps_chapter - 1) +
                         " steps without ending");
    }
    std::string Where(driver::Driver& d, const RunState& rs) const;
    int Choose(int chapter, int scene, int count);
    bool WorkLeft() const;
    int StepLimit(int chapter) const;
    // Chapters count from 1 and the array from 0. A number outside the story gives null, which
    // callers must test unless they have checked the chapter already.
    Coverage* CoverageOf(int chapter) {
        return chapter >= 1 && chapter <= kChapterCount
                   ? &coverage_[static_cast<std::size_t>(chapter - 1)]
                   : nullptr;
    }
    void MarkReached(int chapter, int scene);

    std::string dir_;
    bool keep_pictures_ = true;
    // The same few pictures come back at every run: each is read and decoded
    // once for the whole replay.
    PictureCache pictures_;
    tool::story::Story story_;
    std::array<Coverage, kChapterCount> coverage_;
    std::set<int> endings_;  // end scenes of the last chapter
    // Never cleared once set: a single problem in one run makes the whole replay return 1.
    bool failed_ = false;
};

Position PositionOf(TVelmora& m) {
    return {m.Chapter, m.Mode, m.SceneIndex};
}

// Marks the scenes that still have an option to take. A choice no run has met has no entry in
// taken, so all its options count as untaken; a scene with no options is never marked.
std::vector<bool> UntakenChoices(const tool::story::Chapter& ch, const Coverage& cov) {
    std::vector<bool> goal(static_cast<std::size_t>(ch.SceneCount()), false);
    for (int i = 0; i < ch.SceneCount(); ++i) {
        const auto it = cov.taken.find(i);
        for (int k = 1; k <= ch.OptionCount(i); ++k) {
            if (it == cov.taken.end() || !it->second[static_cast<std::size_t>(k - 1)]) {
                goal[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    return goal;
}

// Bounds the clicks in one chapter so that a story that circles still ends the run. With 40 scenes
// and three choices of two options, options is 6 and the limit is 41 * 8 = 328.
int Replay::StepLimit(int chapter) const {
    const tool::story::Chapter& ch = story_.chapters[static_cast<std::size_t>(chapter - 1)];
    // A run goes at most once through the file per option it heads for, and
    // once more to the end.
    int options = 0;
    for (int i = 0; i < ch.SceneCount(); ++i) {
        options += ch.OptionCount(i);
    }
    return (ch.SceneCount() + 1) * (options + 2);
}

void Replay::MarkReached(int chapter, int scene) {
    Coverage* cov = CoverageOf(chapter);
    if (cov != nullptr && scene >= 0 && static_cast<std::size_t>(scene) < cov->reached.size()) {
        cov->reached[static_cast<std::size_t>(scene)] = true;
    }
}

// Picks the option, from 1 to count, that the run takes at this choice. The chapter must be one of
// the story's, since the coverage pointer is used untested. Looking up taken also creates the
// entry that marks the choice as met. Option 1 is the fallback when the scene is no choice in the
// loaded story or no option leads to a goal.
int Replay::Choose(int chapter, int scene, int count) {
    Coverage& cov = *CoverageOf(chapter);
    std::array<bool, 3>& taken = cov.taken[scene];
    for (int k = 1; k <= count; ++k) {
        if (!taken[static_cast<std::size_t>(k - 1)]) {
            return k;
        }
    }
    const tool::story::Chapter& ch = story_.chapters[static_cast<std::size_t>(chapter - 1)];
    if (!ch.Holds(scene) || !ch.IsChoice(scene)) {
        return 1;
    }
    // Every option here is taken: head for the nearest choice with one left,
    // else for the end. The distance falls with every step, so no run circles.
    for (const std::vector<bool>& goal : {UntakenChoices(ch, cov), tool::story::EndScenes(ch)}) {
        // Blocked scenes are left out of the paths, so a run avoids a step that failed before as
        // long as another way exists. The second goal is tried only when no option leads to the
        // first.
        const std::vector<int> dist = tool::story::DistanceTo(ch, goal, cov.blocked);
        int best = 0, best_dist = -1;
        for (int k = 1; k <= count; ++k) {
            const std::int32_t t = ch.Target(scene, k);
            const int d = ch.Holds(t) ? dist[static_cast<std::size_t>(t)] : -1;
            // A negative distance means no way to the goal. With distances 4, -1 and 2, option 1
            // is taken first, option 2 is passed over and option 3 wins; on a tie the lower option
            // stays.
            if (d >= 0 && (best_dist < 0 || d < best_dist)) {
                best = k;
                best_dist = d;
            }
        }
        if (best != 0) {
            return best;
        }
    }
    return 1;
}

// Tells whether another run could still find something new: an untaken option that can be reached
// from a chapter's first scene without crossing a blocked one. Options behind blocked scenes do
// not count, or the replay would go on for work it cannot do.
bool Replay::WorkLeft() const {
    for (std::size_t c = 0; c < coverage_.size(); ++c) {
        const tool::story::Chapter& ch = story_.chapters[c];
        // Without scenes there is no dist[0] to look at.
        if (!ch.loaded || ch.SceneCount() == 0) {
            continue;
        }
        const std::vector<int> dist =
            tool::story::DistanceTo(ch, UntakenChoices(ch, coverage_[c]), coverage_[c].blocked);
        if (dist[0] >= 0) {
            return true;
        }
    }
    return false;
}

// Names the current place for a problem line, as a file name with or without ":scene". It reads
// the live game, so it must be called before the game moves on.
std::string Replay::Where(driver::Driver& d, const RunState& rs) const {
    TVelmora& m = d.Windows().Main();
    if (!rs.started) {
        return "start-up";
    }
    if (m.Mode == gmTitle) {
        if (m.Chapter > kChapterCount) {
            return "the end of the game";
        }
        // A chapter that cannot start leaves the game at the title menu.
        return m.Chapter >= 1 ? ScenarioFileName(m.Chapter) : "the title menu";
    }
    const std::string file = ScenarioFileName(m.Chapter);
    // In these states the scene number does not name a scene on show, so the file alone is given.
    if (m.Mode == gmChapterCard || !m.BitBtn1->Visible() || m.SceneIndex < 0 ||
        m.SceneIndex >= kSceneTableSize) {
        return file;
    }
    return file + ":" + std::to_string(m.SceneIndex);
}

// The driver prints the error boxes it answers; each is reported where it
// appeared.
void Replay::ScanOutput(driver::Driver& d, RunState& rs) {
    const std::string text = rs.out.str();
    std::size_t at = rs.out_seen;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // A line still without its newline is left for the next call: out_seen stays at its start,
        // so it is then read whole.
        if (end == std::string::npos) {
            break;
        }
        const std::string line = text.substr(at, end - at);
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("error-box ", 0) == 0 || line.rfind("driver-error ", 0) == 0) {
            rs.problems.push_back(Where(d, rs) + ": " + line);
            failed_ = true;
        }
        at = end + 1;
    }
    rs.out_seen = at;
}

// Records the problem and ends the run. The empty result lets Next return it directly;
// CheckOutcome drops it, and Next then stops on rs.stuck.
std::optional<std::string> Replay::Stuck(driver::Driver& d, RunState& rs, const std::string& why) {
    rs.problems.push_back(Where(d, rs) + ": stuck: " + why);
    rs.stuck = true;
    failed_ = true;
    return std::nullopt;
}

// Judges the action just played: a step that has run leaves its scene behind
// (a later scene, the choice it opens, or the next chapter).
void Replay::CheckOutcome(driver::Driver& d, RunState& rs) {
    TVelmora& m = d.Windows().Main();
    const Position now = PositionOf(m);
    if (rs.last == Action::Advance || rs.last == Action::Pick) {
        // An option that leads back to its own choice offers it again.
        const bool offered_again =
            rs.last == Action::Pick && now == rs.before && rs.drawn_scene == rs.before.scene;
        // Take a pick in scene 7 of chapter 1 whose target is 12. Before is {1, gmChoice, 7} and
        // failure is {1, gmText, 12}. Finding the game at either means step 12 did not run, while
        // {1, gmText, 13} means it did.
        if (!offered_again && (now == rs.before || now == rs.failure)) {
            const bool self =
                rs.drawn_scene >= 0 && rs.drawn_scene < kSceneTableSize &&
                m.Scenes[static_cast<std::size_t>(rs.drawn_scene)].Next == rs.drawn_scene;
            // The step of such a scene has run although the position cannot show it, so the scene
            // counts as reached and is not blocked. The run must stop all the same, as each
            // further click would lead to the same place.
            if (self) {
                MarkReached(rs.drawn_chapter, rs.drawn_scene);
                Stuck(d, rs, "the scene leads back to itself");
            } else {
                // A negative scene number turns into a huge one in the cast and fails the size
                // test, so it blocks nothing.
                if (Coverage* cov = CoverageOf(rs.drawn_chapter);
                    cov != nullptr &&
                    static_cast<std::size_t>(rs.drawn_scene) < cov->blocked.size()) {
                    cov->blocked[static_cast<std::size_t>(rs.drawn_scene)] = true;
                }
                Stuck(d, rs, "the step did not move on");
            }
            return;
        }
        // Only here is it known that the step ran, which is why a scene is marked one call after
        // its click.
        MarkReached(rs.drawn_chapter, rs.drawn_scene);
    }
    // A disabled button gets one tick to become enabled. Without this test Next would ask for
    // ticks without end, since they do not count as steps.
    if (rs.last == Action::Tick && m.BitBtn1->Visible() && !m.BitBtn1->Enabled()) {
        Stuck(d, rs, "the advance button stays disabled");
    }
}

// The order matters. New output is scanned first, so that an error box is reported at the place
// the game is in now; then the last action is judged, which needs rs.last before it is cleared.
// Open boxes come before the game's mode, because they must be dealt with whatever the mode is.
std::optional<std::string> Replay::Next(driver::Driver& d, QuestionWatch& watch, RunState& rs) {
    TVelmora& m = d.Windows().Main();
    TSelction& choice = d.Windows().Choice();
    ScanOutput(d, rs);
    CheckOutcome(d, rs);
    rs.last = Action::None;
    if (rs.stuck) {
        return std::nullopt;
    }
    if (watch.QuestionOpen()) {
        rs.last = Action::Answer;
        return "answer no";
    }
    if (watch.FileDialogOpen()) {
        return Stuck(d, rs, "a file dialog opened");
    }
    if (m.Mode == gmTitle) {
        if (!choice.Visible() || !choice.Modal()) {
            return Stuck(d, rs, "the title menu is not shown");
        }
        // The first title menu starts the new game. Any later one is either the end of the story
        // or a failure, told apart by the chapter number below.
        if (!rs.started) {
            rs.started = true;
            rs.last = Action::NewGame;
            return "click Select1";
        }
        if (m.Chapter > kChapterCount) {
            rs.finished = true;
            // The last step played was in the last chapter, so drawn_scene is the scene the story
            // ended on. Being a set, endings_ keeps an ending once however many runs reach it.
            endings_.insert(rs.drawn_scene);
            return std::nullopt;
        }
        return Stuck(d, rs, "the title menu came back before the story's end");
    }
    const std::int32_t chapter = m.Chapter;
    if (chapter < 1 || chapter > kChapterCount) {
        return Stuck(d, rs, "chapter " + std::to_string(chapter) + " is not one of the story's");
    }
    // drawn_chapter still names the chapter of the last click, so a difference means a new chapter
    // has begun.
    if (chapter != rs.drawn_chapter) {
        rs.steps_chapter = 0;
    }
    if (m.Mode == gmChoice) {
        if (!choice.Visible()) {
            return Stuck(d, rs, "the choice window is not shown");
        }
        // Raised before the test, so exactly StepLimit clicks are allowed.
        if (++rs.steps_chapter > StepLimit(chapter)) {
            return TooLong(d, rs);
        }
        // The count comes from the buttons on show, not from the story file, so the run never
        // clicks a hidden one.
        const int count = choice.Select3->Visible() ? 3 : 2;
        const int k = Choose(chapter, m.SceneIndex, count);
        // A reference into the coverage: new_option has to read it before it is set, or no pick
        // would ever count as new.
        bool& taken = CoverageOf(chapter)->taken[m.SceneIndex][static_cast<std::size_t>(k - 1)];
        rs.new_option = rs.new_option || !taken;
        taken = true;
        std::string& picks = rs.picks[chapter];
        // Builds up text such as "4:2 9:1": option 2 in scene 4, then option 1 in scene 9.
        picks +=
            (picks.empty() ? "" : " ") + std::to_string(m.SceneIndex) + ":" + std::to_string(k);
        const TChoice& c = ChoiceRecord(m.Scenes[static_cast<std::size_t>(m.SceneIndex)].ChoiceNo);
        rs.drawn_chapter = chapter;
        // Picking an option plays the step of its target, so the target is the scene to mark or
        // block, not the choice.
        rs.drawn_scene = c.Target[static_cast<std::size_t>(k - 1)];
        rs.before = PositionOf(m);
        rs.failure = {chapter, gmText, rs.drawn_scene};
        rs.last = Action::Pick;
        return "click Select" + std::to_string(k);
    }
    // A click makes sense only when no step is under way and the button is on show; every other
    // state falls through to the stuck report at the end.
    if ((m.Mode == gmText || m.Mode == gmChapterCard) && m.Busy == 0 && m.BitBtn1->Visible()) {
        if (!m.BitBtn1->Enabled()) {
            rs.last = Action::Tick;
            return "tick";
        }
        if (++rs.steps_chapter > StepLimit(chapter)) {
            return TooLong(d, rs);
        }
        rs.drawn_chapter = chapter;
        // The click on a chapter card plays the chapter's first scene, whatever SceneIndex holds
        // at that moment.
        rs.drawn_scene = m.Mode == gmChapterCard ? 0 : m.SceneIndex;
        rs.before = PositionOf(m);
        rs.failure = {chapter, gmText, rs.drawn_scene};
        rs.last = Action::Advance;
        return "click BitBtn1";
    }
    return Stuck(d, rs,
                 m.BitBtn1->Visible() ? "no way on (a step is still pending)"
                                      : "no way on (the advance button is hidden)");
}

bool Replay::PlayRun(int number) {
    RunState rs;
    {
        driver::Driver d(dir_, rs.out, "fake", keep_pictures_ ? &pictures_ : nullptr);
        QuestionWatch watch(d.App().GetDialogs());
        d.App().SetDialogs(watch);
        d.Run([&] { return Next(d, watch, rs); });
        ScanOutput(d, rs);
        d.App().SetDialogs(watch.Inner());
    }
    if (!rs.finished && !rs.stuck) {
        rs.problems.push_back("the driver stopped before the story's end");
        failed_ = true;
    }
    std::string line = "run " + std::to_string(number) + ":";
    bool first = true;
    for (const auto& [chapter, picks] : rs.picks) {
        line += std::string(first ? " " : "; ") + ScenarioFileName(chapter) + " " + picks;
        first = false;
    }
    if (rs.picks.empty()) {
        line += " no choices";
    }
    std::puts(line.c_str());
    for (const std::string& p : rs.problems) {
        std::printf("run %d: %s\n", number, p.c_str());
    }
    return rs.new_option;
}

int Replay::Run() {
    formats::SetAssetDirectory(dir_);
    story_ = tool::story::LoadStory();
    if (keep_pictures_) {
        // The title and every background a scene names, decoded side by side
        // before the first run needs them.
        std::vector<std::string> names = tool::story::BackgroundFiles(story_);
        names.push_back(kTitlePictureName);
        pictures_.Prefetch(names);
    }
    for (std::size_t c = 0; c < coverage_.size(); ++c) {
        const auto n = static_cast<std::size_t>(std::max(0, story_.chapters[c].SceneCount()));
        coverage_[c].reached.assign(n, false);
        coverage_[c].blocked.assign(n, false);
    }
    for (int run = 1;; ++run) {
        const bool progressed = PlayRun(run);
        if (!progressed || !WorkLeft()) {
            break;
        }
    }

    for (std::size_t c = 0; c < coverage_.size(); ++c) {
        const tool::story::Chapter& ch = story_.chapters[c];
        const Coverage& cov = coverage_[c];
        if (!ch.loaded) {
            std::printf("%s: cannot be read (I/O error %d: %s)\n", ch.file.c_str(), ch.error_code,
                        ch.error_utf8.c_str());
            failed_ = true;
            continue;
        }
        int reached = 0;
        for (bool r : cov.reached) {
            reached += r ? 1 : 0;
        }
        std::printf("%s: %d of %d scenes reached\n", ch.file.c_str(), reached, ch.SceneCount());
        for (int i = 0; i < ch.SceneCount(); ++i) {
            if (!cov.reached[static_cast<std::size_t>(i)]) {
                std::printf("%s:%d: never reached\n", ch.file.c_str(), i);
                failed_ = true;
            }
            const auto it = cov.taken.find(i);
            if (it == cov.taken.end()) {
                continue;
            }
            for (int k = 1; k <= ch.OptionCount(i); ++k) {
                if (!it->second[static_cast<std::size_t>(k - 1)]) {
                    std::printf("%s:%d: option %d of choice %d never taken\n", ch.file.c_str(), i,
                                k, ch.Scene(i).ChoiceNo);
                    failed_ = true;
                }
            }
        }
    }
    std::string endings = std::to_string(endings_.size()) +
                          (endings_.size() == 1 ? " ending" : " endings") + " reached";
    const char* separator = ": ";
    for (int scene : endings_) {
        endings += separator + ScenarioFileName(kChapterCount) + ":" + std::to_string(scene);
        separator = ", ";
    }
    std::puts(endings.c_str());
    if (!failed_) {
        std::puts("ok");
    }
    std::fflush(stdout);
    return failed_ ? 1 : 0;
}

int RunPlay(const tool::Args& args) {
    const bool every_step = !args.empty() && args[0] == "--read-every-step";
    if (args.size() != (every_step ? 2u : 1u)) {
        return tool::UsageError("play");
    }
    const std::string& dir = args.back();
    if (const std::string why = tool::NotAFolder(dir); !why.empty()) {
        std::fprintf(stderr, "velmora-tool play: %s\n", why.c_str());
        return 2;
    }
    if (!every_step) {
        // Each step makes and drops pictures of a few megabytes: the memory
        // is kept for the next one instead of going back to the system and
        // being faulted in afresh.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    }
    Replay replay(dir, !every_step);
    return replay.Run();
}

}  // namespace

static const tool::Command play{
    "play", "[--read-every-step] GAMEDIR",
    "Replays every branch of the story headless and reports what went wrong.",
    "Each run starts a new game and takes, at every choice, an option no run has taken\n"
    "yet. Prints each run's options, every error box and stuck run, the scenes reached\n"
    "and the endings; ok and exit 0 when every scene and option was reached, else 1.\n"
    "  --read-every-step  read and decode every picture at every step, as the game\n"
    "                     does (the same output, slower); by default each file is\n"
    "                     read and decoded once\n",
    RunPlay};
