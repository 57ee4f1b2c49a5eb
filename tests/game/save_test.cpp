// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Saving between chapters and loading from the title menu.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "game/GameWindows.h"
#include "game/SaveFile.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/Unprivileged.h"
#include "tools/driver/Driver.h"

namespace {

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, which then fails against any SaveBytes result.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists every entry, including names that start with a dot, such as scratch files. Directory order
// is unspecified, so the names are sorted to allow comparison with a fixed list.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The expected content of a save: the chapter in the first four bytes, lowest byte first, and the
// fill in the rest. SaveBytes(3) is 03 00 00 00 followed by 156 zero bytes. The size must be at
// least 4.
std::string SaveBytes(std::int32_t chapter, size_t size = 160, char fill = 0) {
    std::string b(size, fill);
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(i)] = static_cast<char>(chapter >> (8 * i));
    return b;
}

// Four chapters of one scene each, ending at once when drawn.
struct SaveFolder {
    test::TempDir dir;
    SaveFolder() {
        for (int c = 1; c <= 4; ++c) {
            dir.Write("RVScn0" + std::to_string(c) + ".txt",
                      test::ScenarioText(
                          0, {{0, 30000, 0, 0, 0, "chapter " + std::to_string(c), "", ""}}));
        }
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x101010);
        test::WriteTracks(dir.Path());
    }
    // The folder saves may be closed by a test; it is opened again for removal.
    ~SaveFolder() { chmod(Path("saves").c_str(), 0777); }
    std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }
    // text with each "@" replaced by the folder's path.
    std::string Here(std::string text) const {
        for (size_t at; (at = text.find('@')) != std::string::npos;) {
            text.replace(at, 1, dir.Path());
        }
        return text;
    }
    // A save of chapter in the folder saves, with the file's and the folder's modes.
    std::string LockedSave(const std::string& name, std::int32_t chapter, mode_t file,
                           mode_t folder) const {
        mkdir(Path("saves").c_str(), 0777);
        const std::string save = dir.Write("saves/" + name, SaveBytes(chapter));
        EXPECT_EQ(chmod(save.c_str(), file), 0);
        EXPECT_EQ(chmod(Path("saves").c_str(), folder), 0);
        return save;
    }
};

// A save the player may not open as asked, and the cause its message gives
// (@: the game folder).
struct Refusal {
    const char* name;
    mode_t file, folder;
    const char* error;
};

// The box for a refused save: the code table's text, the save, and the cause.
std::string RefusedBox(const SaveFolder& f, const Refusal& c, const std::string& save) {
    return "error-box velmora | ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + save + ": " + f.Here(c.error) +
           ".\n";
}

// Plays from the title to the end of chapter 1 (the question comes next).
test::Session EndOfChapterOne() {
    test::Session s;
    s.Do("click Select1").Do("tick").Do("click BitBtn1");
    return s;
}

TEST(Save, YesAndANameWithoutExtensionWritesChapterTwoToName_vls) {
    SaveFolder f;
    test::Session s = EndOfChapterOne();
    s.Do("answer yes").Do("savefile " + f.Path("night"));
    s.Check([](driver::Driver& d) { EXPECT_EQ(Main(d).Chapter, 2); });
    // The second save starts with the name chosen before, and replaces the file.
    s.Do("tick").Do("click BitBtn1").Do("answer yes").Do("savefile " + f.Path("night.vls"));
    const std::string out = s.Play(f.dir.Path());
    EXPECT_NE(out.find("question Orvenne | セーブしますか？"), std::string::npos) << out;
    // The path at the end of the dialog line is what the dialog offers at first, and it already
    // carries the extension added by the first save.
    EXPECT_NE(out.find("save-dialog Velmoraセーブデータ|*.VLS | " + f.Path("night.vls")),
              std::string::npos)
        << out;
    // The first save wrote chapter 2 and the second chapter 3, so finding 3 proves that the file
    // was replaced.
    EXPECT_EQ(ReadAll(f.Path("night.vls")), SaveBytes(3));
    EXPECT_FALSE(std::filesystem::exists(f.Path("night")));
    // No scratch file is left beside the save.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(f.dir.Path()))
        files += e.path().extension() == ".vls";
    EXPECT_EQ(files, 1);
}

TEST(Save, NoOrCancelWritesNothingAndTheNextChapterStarts) {
    for (const char* answer : {"answer no", "answer yes\nsavefile cancel"}) {
        SaveFolder f;
        test::Session s = EndOfChapterOne();
        std::string a = answer;
        // Queues each line but the last as a step of its own. "answer yes" is queued here and
        // "savefile cancel" stays in a for the call after the loop; "answer no" has no newline and
        // skips the loop.
        for (size_t nl; (nl = a.find('\n')) != std::string::npos; a = a.substr(nl + 1)) {
            s.Do(a.substr(0, nl));
        }
        s.Do(a).Check([](driver::Driver& d) {
            EXPECT_EQ(Main(d).Chapter, 2);
            EXPECT_EQ(Main(d).Mode, gmChapterCard);
        });
        s.Play(f.dir.Path());
        for (auto& e : std::filesystem::directory_iterator(f.dir.Path())) {
            EXPECT_NE(e.path().extension(), ".vls") << answer;
        }
    }
}

// The box names the save and says what is wrong with its path.
TEST(Save, AFailedSaveIsReportedAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::string name;                              // given to the dialog
        std::function<void(const SaveFolder&)> spoil;  // while the dialog is open
        std::string error;                             // @: the folder
    };
    const Case cases[] = {
        {"a folder that is not there", "missing-folder/night", nullptr,
         "不正なﾌｧｲﾙ名です: @/missing-folder/night.vls: ﾌｫﾙﾀﾞ @/missing-folder が見つかりません"},
        {"a folder removed while the dialog is open", "saves/night",
         [](const SaveFolder& f) { ASSERT_EQ(rmdir(f.Path("saves").c_str()), 0); },
         "不正なﾌｧｲﾙ名です: @/saves/night.vls: ﾌｫﾙﾀﾞ @/saves が見つかりません"},
        {"a file where a folder should be", "RVScn01.txt/night", nullptr,
         "不正なﾌｧｲﾙ名です: @/RVScn01.txt/night.vls: @/RVScn01.txt はﾌｫﾙﾀﾞではありません"},
        {"a symbolic-link loop", "loop",
         [](const SaveFolder& f) { ASSERT_EQ(symlink("loop.vls", f.Path("loop.vls").c_str()), 0); },
         "不正なﾌｧｲﾙ名です: @/loop.vls: ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder f;
        ASSERT_EQ(mkdir(f.Path("saves").c_str(), 0777), 0);
        test::Session s = EndOfChapterOne();
        s.Do("answer yes");
        if (c.spoil) {
            s.Check([&](driver::Driver&) { c.spoil(f); });
        }
        s.Do("savefile " + f.Path(c.name));
        s.Check([](driver::Driver& d) {
            EXPECT_EQ(Main(d).Chapter, 2);
            EXPECT_EQ(Main(d).Mode, gmChapterCard);
            EXPECT_TRUE(Main(d).BitBtn1->Visible());
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_NE(out.find("error-box velmora | " + f.Here(c.error) + ".\n"), std::string::npos)
            << out;
    }
}

// The desktop spells paths in UTF-8: a Japanese one chosen in the dialog is
// saved to and loaded from as it is, and every box names it as it is.
TEST(Save, AJapanesePathIsKeptAsItIsAndNamedAsItIs) {
    SaveFolder f;
    ASSERT_EQ(mkdir(f.Path("セーブ").c_str(), 0777), 0);
    test::Session s = EndOfChapterOne();
    s.Do("answer yes").Do("savefile " + f.Path("セーブ/第一夜"));
    s.Do("tick").Do("click BitBtn1").Do("answer yes").Do("savefile " + f.Path("無い/第二夜"));
    s.Check([](driver::Driver& d) { EXPECT_EQ(Main(d).Chapter, 3) << "the game goes on"; });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_EQ(ReadAll(f.Path("セーブ/第一夜.vls")), SaveBytes(2));
    // The dialog is offered the name it gave, byte for byte.
    EXPECT_NE(out.find("save-dialog Velmoraセーブデータ|*.VLS | " + f.Path("セーブ/第一夜.vls")),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(f.Here("error-box velmora | 不正なﾌｧｲﾙ名です: @/無い/第二夜.vls: "
                              "ﾌｫﾙﾀﾞ @/無い が見つかりません.\n")),
              std::string::npos)
        << out;

    f.dir.Write("セーブ/九.vls", SaveBytes(9));
    const struct {
        const char* name;
        std::int32_t chapter;  // 0 when refused
        const char* error;     // @: the game folder
    } loads[] = {
        {"セーブ/第一夜", 2, nullptr},
        {"セーブ/九", 0, "このセーブデータの章番号 9 は読み込めません: @/セーブ/九.vls.\n"},
        {"セーブ/第三夜", 0, "ﾌｧｲﾙ @/セーブ/第三夜.vls が見つかりません.\n"},
        // A character CP932 has not is shown as the escape that names it.
        {"😀/夜", 0,
         "不正なﾌｧｲﾙ名です: @/\\U0001f600/夜.vls: ﾌｫﾙﾀﾞ @/\\U0001f600 が見つかりません.\n"},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.name);
        test::Session load;
        load.Do("click Select2").Do("openfile " + f.Path(c.name)).Check([&](driver::Driver& d) {
            EXPECT_EQ(Main(d).Mode, c.chapter != 0 ? gmChapterCard : gmTitle);
            if (c.chapter != 0) {
                EXPECT_EQ(Main(d).Chapter, c.chapter);
            }
        });
        const std::string loaded = load.Play(f.dir.Path());
        if (c.error != nullptr) {
            EXPECT_NE(loaded.find("error-box velmora | " + f.Here(c.error)), std::string::npos)
                << loaded;
        } else {
            EXPECT_EQ(loaded.find("error-box"), std::string::npos) << loaded;
        }
    }
}

TEST(Load, StartsTheSavedChapterOrReportsAndReturnsToTheTitle) {
    struct Case {
        std::string bytes;     // empty: no file
        std::int32_t chapter;  // expected chapter, 0 when refused
        const char* error;
    };
    const Case cases[] = {
        {SaveBytes(3), 3, nullptr},
        {SaveBytes(2, 200, '\x7F'), 2, nullptr},  // only the first 160 bytes count
        {SaveBytes(4, 160, '\x55'), 4, nullptr},  // reserved bytes may hold anything
        {SaveBytes(3, 100), 0,
         "ﾌｧｲﾙの末尾以降を読み込みました: @/game.vls: 100 ﾊﾞｲﾄしかありません (160 ﾊﾞｲﾄ必要です)."},
        {"", 0, "ﾌｧｲﾙ @/game.vls が見つかりません."},  // @: the game folder
        {SaveBytes(9), 0, "このセーブデータの章番号 9 は読み込めません: @/game.vls."},
        {SaveBytes(5), 0, "ﾌｧｲﾙ RVScn05.txt が見つかりません."},  // titled, without its file
    };
    for (const Case& c : cases) {
        SaveFolder f;
        if (!c.bytes.empty()) {
            f.dir.Write("game.vls", c.bytes);
        }
        test::Session s;
        s.Do("click Select2").Do("openfile " + f.Path("game")).Check([&](driver::Driver& d) {
            if (c.chapter != 0) {
                EXPECT_EQ(Main(d).Chapter, c.chapter);
                EXPECT_EQ(Main(d).SceneIndex, 0);
                EXPECT_EQ(Main(d).Mode, gmChapterCard);
                EXPECT_EQ(Main(d).CurMusic, c.chapter);
            } else {
                EXPECT_EQ(Main(d).Mode, gmTitle);
                EXPECT_TRUE(d.Windows().Choice().Modal()) << "the title menu is back";
            }
        });
        const std::string out = s.Play(f.dir.Path());
        if (c.error != nullptr) {
            EXPECT_NE(out.find("error-box velmora | " + f.Here(c.error)), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
        }
    }
}

TEST(Load, CancelReturnsToTheTitleMenu) {
    SaveFolder f;
    test::Session s;
    s.Do("click Select2").Do("openfile cancel").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Choice().Modal());
        EXPECT_EQ(formats::Utf8FromCp932(d.Windows().Choice().Select2->Caption()), "Load Game");
    });
    s.Play(f.dir.Path());
}

// A save the player may not read and write is refused, naming it and saying
// what keeps it closed.
TEST(Load, ASaveThatMayNotBeOpenedIsRefusedWithCode5) {
    if (test::RanAsNobody()) {
        return;
    }
    const Refusal cases[] = {
        {"a read-only save", 0444, 0777, "読み取り専用のﾌｧｲﾙです"},
        {"a save that may not be read", 0200, 0777, "読む権限がありません"},
        {"a folder that may not be entered", 0666, 0, "ﾌｫﾙﾀﾞ @/saves を開けません"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder f;
        const std::string save = f.LockedSave("game.vls", 2, c.file, c.folder);
        test::Session s;
        s.Do("click Select2").Do("openfile " + save).Check([](driver::Driver& d) {
            EXPECT_EQ(Main(d).Mode, gmTitle);
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_NE(out.find(RefusedBox(f, c, save)), std::string::npos) << out;
    }
}

// The file system refuses the write half-way: the earlier save must survive.
TEST(Save, AShortWriteOverAnExistingSaveLeavesItIntact) {
    SaveFolder f;
    f.dir.Write("old.vls", SaveBytes(3));
    test::Session s = EndOfChapterOne();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    s.Check([&](driver::Driver&) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
    });
    s.Do("answer yes").Do("savefile " + f.Path("old.vls"));
    s.Check([&](driver::Driver& d) {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(Main(d).Chapter, 2);
        EXPECT_EQ(Main(d).Mode, gmChapterCard) << "the game goes on";
    });
    const std::string out = s.Play(f.dir.Path());
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_NE(out.find("error-box velmora | ﾃﾞｨｽｸがいっぱいです: " + f.Path("old.vls") +
                       ": ﾌｧｲﾙの大きさの上限を超えました.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadAll(f.Path("old.vls")), SaveBytes(3));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(f.dir.Path())) {
        files += e.path().filename().string().rfind("old.vls", 0) == 0;
    }
    EXPECT_EQ(files, 1) << "no scratch file is left behind";
}

// A save the player may not write, or whose folder may not be written, is
// refused, naming it and saying why; the earlier save is kept whole.
TEST(Save, ASaveThatMayNotBeWrittenIsRefusedAndTheOldOneKeptWhole) {
    if (test::RanAsNobody()) {
        return;
    }
    const Refusal cases[] = {
        {"a read-only save", 0444, 0777, "読み取り専用のﾌｧｲﾙです"},
        {"a folder that may not be written", 0666, 0555, "ﾌｫﾙﾀﾞ @/saves に書き込めません"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder f;
        const std::string old = f.LockedSave("old.vls", 3, c.file, c.folder);
        test::Session s = EndOfChapterOne();
        s.Do("answer yes").Do("savefile " + old);
        const std::string out = s.Play(f.dir.Path());
        EXPECT_NE(out.find(RefusedBox(f, c, old)), std::string::npos) << out;
        EXPECT_EQ(ReadAll(old), SaveBytes(3));
        EXPECT_EQ(Names(f.Path("saves")), std::vector<std::string>{"old.vls"});
    }
}

}  // namespace

namespace {

// Every name the file system accepts can be saved, the longest included.
TEST(SaveFile, NamesUpToTheSystemsLimitAreSaved) {
    test::TempDir dir;
    // The lengths include the four characters of ".vls". At 255 bytes, the usual limit for one
    // name, a scratch name made by adding to the save's own name would be too long.
    for (size_t length : {size_t{5}, size_t{200}, size_t{242}, size_t{255}}) {
        const std::string name = std::string(length - 4, 'n') + ".vls";
        WriteSaveFile(dir.Path() + "/" + name, 2);
        EXPECT_EQ(ReadAll(dir.Path() + "/" + name), SaveBytes(2)) << length;
    }
    EXPECT_EQ(Names(dir.Path()).size(), 4u) << "nothing else is left";
}

// A link is followed to the file it names, wherever that is; the link stays.
// A second hard link to a save keeps the old contents: the save gets a file of
// its own.
TEST(SaveFile, LinksAreFollowedAndKept) {
    test::TempDir dir, elsewhere;
    const std::string target = elsewhere.Write("real.vls", SaveBytes(2));
    ASSERT_EQ(symlink(target.c_str(), (dir.Path() + "/abs.vls").c_str()), 0);
    // This link names another link, rel.vls, which is created just below; a link may be made
    // before its target exists. A save through it has to follow both steps.
    ASSERT_EQ(symlink("rel.vls", (dir.Path() + "/chain.vls").c_str()), 0);
    // A relative target is resolved from the folder that holds the link, so this needs the two
    // scratch folders to lie side by side.
    ASSERT_EQ(
        symlink(("../" + std::filesystem::path(elsewhere.Path()).filename().string() + "/real.vls")
                    .c_str(),
                (dir.Path() + "/rel.vls").c_str()),
        0);
    WriteSaveFile(dir.Path() + "/abs.vls", 3);
    EXPECT_EQ(ReadAll(target), SaveBytes(3));
    WriteSaveFile(dir.Path() + "/chain.vls", 4);
    EXPECT_EQ(ReadAll(target), SaveBytes(4));
    for (const char* link : {"abs.vls", "chain.vls", "rel.vls"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/" + link)) << link;
    }
    // The target's folder must hold nothing but the save, so no scratch file stays behind there
    // either.
    EXPECT_EQ(Names(elsewhere.Path()), std::vector<std::string>{"real.vls"});

    // Both names now share one file that holds chapter 4. The next save gives real.vls a new file,
    // so copy.vls still reads 4 afterwards; writing in place would have changed both.
    ASSERT_EQ(link(target.c_str(), (elsewhere.Path() + "/copy.vls").c_str()), 0);
    WriteSaveFile(target, 2);
    EXPECT_EQ(ReadAll(target), SaveBytes(2));
    EXPECT_EQ(ReadAll(elsewhere.Path() + "/copy.vls"), SaveBytes(4));

    // A link that names itself has no file at its end, so the save must fail instead of following
    // it forever.
    ASSERT_EQ(symlink("loop.vls", (dir.Path() + "/loop.vls").c_str()), 0);
    EXPECT_THROW(WriteSaveFile(dir.Path() + "/loop.vls", 2), EInOutError);
}

// A scratch file an interrupted save left is removed by the next save to that
// folder; one that a save in progress holds (locked) is left be.
TEST(SaveFile, TheNextSaveRemovesWhatAnInterruptedOneLeft) {
    test::TempDir dir;
    // Three leftovers: one nobody holds, one that gets locked below, and one whose name begins the
    // same way but has a different form. Only the first may be removed.
    dir.Write(".velmora-save-Ab12Cd", "partial");
    const std::string held = dir.Write(".velmora-save-Held00", "in progress");
    dir.Write(".velmora-save-other-file", "not ours");
    const int fd = open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open descriptor, so it also blocks a lock attempt through another
    // open of the file in the same process. It must be held until the save has returned, which is
    // why the close comes after it.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    WriteSaveFile(dir.Path() + "/game.vls", 2);
    close(fd);
    EXPECT_EQ(
        Names(dir.Path()),
        (std::vector<std::string>{".velmora-save-Held00", ".velmora-save-other-file", "game.vls"}));
}

// Saves killed at random moments: the save is always the old or the new one,
// whole, and once a save has finished nothing else is left in the folder.
TEST(SaveFile, KilledMidSaveTheOldOrNewFileIsWholeAndTheNextSaveLeavesNothingElse) {
    test::TempDir dir;
    const std::string path = dir.Path() + "/game.vls";
    WriteSaveFile(path, 2);
    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(17);
    for (int kill_no = 0; kill_no < 200; ++kill_no) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child saves chapters 3 and 4 in turn without end, so it stays in this loop until
            // it is killed and does not run the checks below.
            for (std::int32_t chapter = 3;; chapter = chapter == 3 ? 4 : 3) {
                WriteSaveFile(path, chapter);
            }
        }
        // The parent gets here with the child's id; a failed fork gives -1 and stops the test
        // before that value reaches kill.
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so that the file cannot change while it is read.
        waitpid(pid, nullptr, 0);
        const std::string bytes = ReadAll(path);
        // Chapter 2 is allowed too, because a child may be killed before it finishes its first
        // save. An empty or partial file matches none of the three.
        ASSERT_TRUE(bytes == SaveBytes(2) || bytes == SaveBytes(3) || bytes == SaveBytes(4))
            << "after kill " << kill_no << ": " << bytes.size() << " bytes";
    }
    // Killed children may have left scratch files, but their locks ended with them, so this one
    // undisturbed save has to clear them all away.
    WriteSaveFile(path, 2);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"game.vls"});
}

}  // namespace
