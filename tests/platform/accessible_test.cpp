// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// What a screen reader is told of a form's controls: their roles and names,
// the changes the window hears of, and activation as a click.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/text.h"
#include "platform/accessible.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"

namespace {

using Change = std::pair<std::string, platform::AccessibleChange>;

// The shared backend, with every window's control changes written down.
class RecordingBackend : public platform::Backend {
public:
    explicit RecordingBackend(platform::Backend& inner) : inner_(inner) {}
    // One list for all windows, in the order the changes happen. The peers hold a reference to it,
    // so this backend has to outlive the windows made through it.
    std::vector<Change> changes;

    void SetInputSink(platform::InputSink* sink) override { inner_.SetInputSink(sink); }
    std::unique_ptr<platform::WindowPeer> CreateWindowPeer(TForm* form) override {
        return std::make_unique<Peer>(inner_.CreateWindowPeer(form), changes);
    }
    platform::TextRenderer& Text() override { return inner_.Text(); }
    TRect ScreenRect() override { return inner_.ScreenRect(); }
    void Pump(bool wait, int timeout_ms) override { inner_.Pump(wait, timeout_ms); }
    void Wake() override { inner_.Wake(); }
    void WatchReadable(int fd, std::function<void()> ready) override {
        inner_.WatchReadable(fd, std::move(ready));
    }
    void SetIcon(const std::uint8_t* bmp, std::size_t size) override { inner_.SetIcon(bmp, size); }
    bool SavePng(const TBitmap& picture, const std::string& path) override {
        return inner_.SavePng(picture, path);
    }

private:
    class Peer : public platform::WindowPeer {
    public:
        Peer(std::unique_ptr<platform::WindowPeer> inner, std::vector<Change>& changes)
            : inner_(std::move(inner)), changes_(changes) {}
        void SetGeometry(int l, int t, int w, int h) override { inner_->SetGeometry(l, t, w, h); }
        void SetStyle(const platform::WindowStyle& s) override { inner_->SetStyle(s); }
        void Show() override { inner_->Show(); }
        void Hide() override { inner_->Hide(); }
        void RequestActivate() override { inner_->RequestActivate(); }
        void Present(const TBitmap& picture) override { inner_->Present(picture); }
        // The name is stored as a string, not as a pointer to the control, so an entry stays
        // readable after the control is gone, as the Removed change requires.
        void ControlChanged(const TControl& control, platform::AccessibleChange change) override {
            changes_.emplace_back(control.Name(), change);
            inner_->ControlChanged(control, change);
        }

    private:
        std::unique_ptr<platform::WindowPeer> inner_;
        std::vector<Change>& changes_;
    };
    platform::Backend& inner_;
};

// The order of the members matters: the application takes the backend, clock and dialogs, and the
// form takes the application. Destruction runs the other way, so the form goes while the backend
// it reports to still exists.
struct Fixture {
    RecordingBackend backend{test::SharedBackend()};
    platform::ManualClock clock;
    test::RecordingDialogs dialogs;
    TApplication app{backend, clock, dialogs};
    TForm form{app};
    std::vector<std::string> events;

    Fixture() {
        form.Name = "Form1";
        form.SetClientSize(300, 200);
    }
    // The handler keeps a pointer to this fixture, so controls using it must not outlive it. The
    // tests declare their controls after the fixture, which destroys them first.
    TNotifyEvent Record(std::string what) {
        return [this, what](TObject*) { events.push_back(what); };
    }
};

TEST(Accessible, NamesAreTheTextShownUnderThePrefixRuleWithoutPadding) {
    Fixture f;
    TLabel label(&f.form, "Label1");
    // With accelerators on, "&&" stands for one "&" and a single "&" disappears; with them off the
    // text is taken as it is. Padding goes at both ends, whether ideographic spaces (U+3000) or
    // ordinary ones. Captions go in as CP932 and names come out as UTF-8, which the row of symbols
    // puts to the test.
    struct Case {
        const char* caption_utf8;
        bool accel;
        const char* name;
    } cases[] = {
        {"雨&&風", true, "雨&風"},
        {"&A雨", true, "A雨"},
        {"a&b", false, "a&b"},
        {"\u3000灯りのほうへ行く\u3000\u3000 ", true, "灯りのほうへ行く"},
        {"「① ～ ≒」", true, "「① ～ ≒」"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        label.ShowAccelChar = c.accel;
        label.SetCaption(Cp932(c.caption_utf8));
        EXPECT_EQ(platform::accessible::NameOf(label), c.name) << c.caption_utf8;
    }

    TBitBtn button(&f.form, "BitBtn1");
    EXPECT_EQ(platform::accessible::NameOf(button), "") << "no caption, no name";
    // A picture button shows no text, so a set name is the way for it to get one.
    button.AccessibleName = Cp932("次へ");
    EXPECT_EQ(platform::accessible::NameOf(button), "次へ");
    TButton ok(&f.form, "Button1");
    ok.Caption = Cp932("了");
    EXPECT_EQ(platform::accessible::NameOf(ok), "了");
    label.AccessibleName = Cp932("名前");
    EXPECT_EQ(platform::accessible::NameOf(label), "名前") << "a set name wins over the caption";
}

TEST(Accessible, RolesComeFromTheKindOfControlUnlessSetAndNoneAreLeftOut) {
    Fixture f;
    TImage picture(&f.form, "Image1");
    TLabel text(&f.form, "Label1");
    TLabel option(&f.form, "Select1");
    option.AccessibleRole = TAccessibleRole::ListItem;
    TBitBtn button(&f.form, "BitBtn1");
    TCheckBox box(&f.form, "CheckBox1");
    TLabel quiet(&f.form, "Label2");
    quiet.AccessibleRole = TAccessibleRole::None;
    text.SetVisible(false);

    EXPECT_EQ(platform::accessible::RoleOf(picture), TAccessibleRole::None);
    EXPECT_EQ(platform::accessible::RoleOf(text), TAccessibleRole::Text);
    EXPECT_EQ(platform::accessible::RoleOf(option), TAccessibleRole::ListItem);
    EXPECT_EQ(platform::accessible::RoleOf(button), TAccessibleRole::Button);
    EXPECT_EQ(platform::accessible::RoleOf(box), TAccessibleRole::CheckBox);
    // Hidden controls keep their place.
    const std::vector<TControl*> expected = {&text, &option, &button, &box};
    // The list keeps the order of creation. The picture, which has no role by default, and Label2,
    // whose role was set to None, are missing, while the hidden Label1 is still there.
    EXPECT_EQ(platform::accessible::ControlsOf(f.form), expected);
}

TEST(Accessible, TheWindowHearsOfEachChangeOnce) {
    Fixture f;
    // Held by pointer so that the test can destroy it while the form lives on and hears of the
    // removal.
    auto label = std::make_unique<TLabel>(&f.form, "Label1");
    TBitBtn button(&f.form, "BitBtn1");
    f.form.Create();
    f.form.Show();
    f.app.ProcessMessages();
    // Creating and showing the form may report changes of its own; the list starts empty for the
    // ones under test.
    f.backend.changes.clear();

    label->SetCaption("one");
    label->SetCaption("one");  // unchanged: nothing to tell
    label->SetVisible(false);
    ASSERT_EQ(f.form.FocusedControl(), &button) << "focused when the form became active";
    button.SetEnabled(false);  // the focus goes with it
    button.SetEnabled(true);
    // Enabling the button did not give the focus back, so this call has to. It accounts for the
    // single Focus entry, the last one before the label's removal.
    f.form.SelectNext(true);
    label.reset();
    const std::vector<Change> expected = {
        {"Label1", platform::AccessibleChange::Text},
        {"Label1", platform::AccessibleChange::Visibility},
        {"BitBtn1", platform::AccessibleChange::State},
        {"BitBtn1", platform::AccessibleChange::State},
        {"BitBtn1", platform::AccessibleChange::State},
        {"BitBtn1", platform::AccessibleChange::Focus},
        {"Label1", platform::AccessibleChange::Removed},
    };
    EXPECT_EQ(f.backend.changes, expected);
}

TEST(Accessible, ActivatingIsAClickThroughTheInputPath) {
    Fixture f;
    TLabel under(&f.form, "Label1");
    // The label covers x 10 to 210 and y 10 to 50, with its centre at (110, 30). Label2 covers x
    // 60 to 160 and y 20 to 40, so a click sent blindly to the centre would reach Label2 and log
    // the wrong event.
    under.SetBounds(10, 10, 200, 40);
    under.OnClick = f.Record("Label1 click");
    // A control above the label's centre: the click lands beside it.
    TLabel cover(&f.form, "Label2");
    cover.SetBounds(60, 20, 100, 20);
    cover.OnClick = f.Record("Label2 click");
    TButton button(&f.form, "Button1");
    button.SetBounds(10, 100, 80, 30);
    button.TabStop = false;  // so that showing the form does not focus it
    button.OnEnter = f.Record("Button1 enter");
    button.OnClick = f.Record("Button1 click");

    EXPECT_FALSE(platform::accessible::Activate(under)) << "a hidden form takes no click";
    f.form.Create();
    f.form.Show();
    f.app.ProcessMessages();

    // True means that a place to click was found and the input was queued; OnClick runs only when
    // messages are processed.
    ASSERT_TRUE(platform::accessible::Activate(under));
    EXPECT_TRUE(f.events.empty()) << "queued as input, not run at once";
    f.app.ProcessMessages();
    ASSERT_TRUE(platform::accessible::Activate(button));
    f.app.ProcessMessages();
    // As a mouse press on an unfocused button: the focus first, then the click.
    const std::vector<std::string> expected = {"Label1 click", "Button1 enter", "Button1 click"};
    EXPECT_EQ(f.events, expected);

    f.events.clear();
    button.SetEnabled(false);
    EXPECT_FALSE(platform::accessible::Activate(button));
    // Now the cover has the label's exact bounds, so no point is left where a click would reach
    // the label.
    cover.SetBounds(10, 10, 200, 40);
    EXPECT_FALSE(platform::accessible::Activate(under)) << "wholly covered";
    under.SetVisible(false);
    EXPECT_FALSE(platform::accessible::Activate(under));
    // Processing messages once more shows that the refused calls queued nothing that would arrive
    // late.
    f.app.ProcessMessages();
    EXPECT_TRUE(f.events.empty());
}

}  // namespace
