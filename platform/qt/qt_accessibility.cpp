// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The accessible tree of a form: the form's window (a QAccessibleWidget), its
// controls (interfaces with no QObject behind them, registered with Qt's
// cache so each keeps one identity while it lives), and one list holding the
// form's list items.

#include "platform/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

#include "formats/framework.h"
#include "platform/accessible.h"
#include "platform/backend.h"
#include "platform/controls.h"

namespace platform {

namespace qt::accessibility {

namespace {

// What is kept for one window: its form and the ids of the interfaces made for it so far.
// Interfaces are made when first asked for, so a control missing from the map simply has none yet,
// and a list id of 0 means the same for the list.
struct FormEntry {
    TForm* form = nullptr;
    std::map<const TControl*, QAccessible::Id> controls;
    QAccessible::Id list = 0;
};

std::map<QWidget*, FormEntry>& Forms() {
    static std::map<QWidget*, FormEntry> forms;
    return forms;
}

// Null before Attach and after Detach; the interfaces ask here first to learn whether their window
// is still served. The pointer stays good while other windows come and go, as a std::map does not
// move its entries, but not past the erasing of this one.
FormEntry* EntryOf(QWidget* window) {
    auto it = Forms().find(window);
    return it == Forms().end() ? nullptr : &it->second;
}

bool IsListItem(const TControl& c) {
    return accessible::RoleOf(c) == TAccessibleRole::ListItem;
}

// The form's children as a screen reader sees them: its controls in creation
// order, the list items replaced by one list where the first of them stands.
// A null entry is the list.
std::vector<TControl*> TopLevel(const TForm& form) {
    // Controls A, item 1, B, item 2 give A, null, B: the second item adds nothing, as the list
    // already stands for both.
    std::vector<TControl*> out;
    bool list_placed = false;
    for (TControl* c : accessible::ControlsOf(form)) {
        if (!IsListItem(*c)) {
            out.push_back(c);
        } else if (!list_placed) {
            out.push_back(nullptr);
            list_placed = true;
        }
    }
    return out;
}

// Keeps the order of ControlsOf, which sets the child indexes of the list.
std::vector<TControl*> ListItems(const TForm& form) {
    std::vector<TControl*> out;
    for (TControl* c : accessible::ControlsOf(form)) {
        if (IsListItem(*c)) {
            out.push_back(c);
        }
    }
    return out;
}

QAccessibleInterface* ControlInterface(QWidget* window, TControl* control);
QAccessibleInterface* ListInterface(QWidget* window);

// Control bounds are relative to the window, while accessibility clients work in screen
// coordinates; only the corner needs mapping, the size is carried over.
QRect ScreenRect(QWidget* window, const TRect& r) {
    return QRect(window->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
}

// The control under a screen point, among those a screen reader sees.
TControl* ControlAtScreen(QWidget* window, const TForm& form, int x, int y) {
    const QPoint local = window->mapFromGlobal(QPoint(x, y));
    TControl* c = form.ControlAt(local.x(), local.y(), true);
    if (c == nullptr || accessible::RoleOf(*c) == TAccessibleRole::None) {
        return nullptr;
    }
    return c;
}

// One control as a leaf of the tree. It reads name, role and state from the control at each call,
// so only the name last announced is stored, for comparison when the text changes. The control
// must be alive for those reads; ControlChanged drops the interface when it is removed.
class ControlAccessible : public QAccessibleInterface,
                          public QAccessibleTextInterface,
                          public QAccessibleActionInterface {
public:
    ControlAccessible(QWidget* window, TControl* control)
        : window_(window), control_(control), name_(Name()) {}

    TControl* Control() const { return control_; }
    QString Name() const { return QString::fromStdString(accessible::NameOf(*control_)); }
    // The name listeners were last told of; a change replaces it.
    QString TakeNewName() {
        QString before = name_;
        name_ = Name();
        return before;
    }
    // Makes the next TakeNewName report an empty old name, so that any name but an empty one
    // counts as a change.
    void ForgetName() { name_.clear(); }

    // Uses the control's address only as a key and does not follow it, so the question can be
    // asked even after the control is gone.
    bool isValid() const override {
        const FormEntry* e = EntryOf(window_);
        return e != nullptr && e->controls.contains(control_);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Has to agree with the way down: FormAccessible hands out the list in place of the items, and
    // the list hands out the items.
    QAccessibleInterface* parent() const override {
        return IsListItem(*control_) ? ListInterface(window_)
                                     : QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Name() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return ScreenRect(window_, control_->BoundsRect()); }
    // Whatever is not a button, check box or list item is presented as static text, which also
    // decides below whether it offers text or an action.
    QAccessible::Role role() const override {
        switch (accessible::RoleOf(*control_)) {
            case TAccessibleRole::Button:
                return QAccessible::Button;
            case TAccessibleRole::CheckBox:
                return QAccessible::CheckBox;
            case TAccessibleRole::ListItem:
                return QAccessible::ListItem;
            default:
                return QAccessible::StaticText;
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TForm& form = *control_->Owner();
        // A control on a hidden form counts as invisible even if its own flag says visible.
        s.invisible = !control_->Visible() || !form.Visible();
        s.offscreen = s.invisible;
        s.disabled = !control_->Enabled();
        if (const auto* w = dynamic_cast<const TWinControl*>(control_)) {
            s.focusable = true;
            s.focused = w->Focused();
        }
        if (const auto* box = dynamic_cast<const TCheckBox*>(control_)) {
            s.checkable = true;
            s.checked = box->Checked;
        }
        s.readOnly = role() == QAccessible::StaticText;
        return s;
    }
    // Static text offers the text interface and everything else the press action, never both. The
    // casts matter: each base class sits at its own address within the object, and the caller
    // turns the void pointer straight back into the interface it asked for.
    void* interface_cast(QAccessible::InterfaceType type) override {
        const QAccessible::Role r = role();
        if (type == QAccessible::TextInterface && r == QAccessible::StaticText) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::ActionInterface && r != QAccessible::StaticText) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // Text: the name, read only, with no caret and no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative end means up to the end of the name, and out-of-range values are clamped. For the
    // name "Start", (1, 3) gives "ta", (3, -1) gives "rt", and (4, 2) gives an empty string
    // because end is raised to start.
    QString text(int start, int end) const override {
        const QString all = Name();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Name().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // Action: a press is a click.
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override {
        // A client may still hold the interface when the control has gone, so validity is checked
        // before the control is touched.
        if (name == QAccessibleActionInterface::pressAction() && isValid()) {
            accessible::Activate(*control_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* window_;
    TControl* control_;
    QString name_;
};

// The one list that stands for all list items of a form. It stores no items but collects them from
// the form at each call, so its children follow the form without being told of changes.
class ListAccessible : public QAccessibleInterface {
public:
    explicit ListAccessible(QWidget* window) : window_(window) {}

    bool isValid() const override { return EntryOf(window_) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->windowHandle(); }
    QAccessibleInterface* childAt(int x, int y) const override {
        const FormEntry* e = EntryOf(window_);
        TControl* c = e != nullptr ? ControlAtScreen(window_, *e->form, x, y) : nullptr;
        return c != nullptr && IsListItem(*c) ? ControlInterface(window_, c) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<TControl*> items = Items();
        return index >= 0 && index < static_cast<int>(items.size())
                   ? ControlInterface(window_, items[index])
                   : nullptr;
    }
    int childCount() const override { return static_cast<int>(Items().size()); }
    // Comparing pointers works because ControlInterface returns the same registered interface for
    // a control each time. Items that had no interface yet get one on the way.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<TControl*> items = Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (ControlInterface(window_, items[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    // The union of the visible items on screen. It starts from a null rectangle, which adds
    // nothing to a union, and stays null when no item is visible.
    QRect rect() const override {
        QRect r;
        for (TControl* c : Items()) {
            if (c->Visible()) {
                r |= ScreenRect(window_, c->BoundsRect());
            }
        }
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const FormEntry* e = EntryOf(window_);
        s.invisible = e == nullptr || !e->form->Visible();
        s.offscreen = s.invisible;
        s.readOnly = true;
        return s;
    }

private:
    // The form's list items; none once the window is going.
    std::vector<TControl*> Items() const {
        const FormEntry* e = EntryOf(window_);
        return e != nullptr ? ListItems(*e->form) : std::vector<TControl*>{};
    }
    QWidget* window_;
};

// The window itself. The controls are no QWidgets, so the child functions inherited from
// QAccessibleWidget would not find them; these overrides go by the form's controls instead. Child
// indexes are positions in TopLevel, and childCount, child and indexOfChild must keep to that same
// order.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override {
        const FormEntry* e = EntryOf(widget());
        return e != nullptr ? static_cast<int>(TopLevel(*e->form).size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const FormEntry* e = EntryOf(widget());
        if (e == nullptr) {
            return nullptr;
        }
        const std::vector<TControl*> top = TopLevel(*e->form);
        if (index < 0 || index >= static_cast<int>(top.size())) {
            return nullptr;
        }
        return top[index] != nullptr ? ControlInterface(widget(), top[index])
                                     : ListInterface(widget());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0, n = childCount(); i < n; ++i) {
            if (this->child(i) == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const FormEntry* e = EntryOf(widget());
        if (e == nullptr) {
            return nullptr;
        }
        TControl* c = ControlAtScreen(widget(), *e->form, x, y);
        if (c == nullptr) {
            return nullptr;
        }
        // Over a list item the answer is the list, the direct child of the window; the list's own
        // childAt then finds the item.
        return IsListItem(*c) ? ListInterface(widget()) : ControlInterface(widget(), c);
    }
    // Gives the focused control itself, even when it is a list item and thus a child of the list
    // rather than of the window.
    QAccessibleInterface* focusChild() const override {
        const FormEntry* e = EntryOf(widget());
        if (e == nullptr || e->form->FocusedControl() == nullptr ||
            accessible::RoleOf(*e->form->FocusedControl()) == TAccessibleRole::None) {
            return nullptr;
        }
        return ControlInterface(widget(), e->form->FocusedControl());
    }
};

// Finds or makes the interface of a control. Qt's cache owns it once registered, and the id kept
// here is the way back to it; with no QObject behind the interface, Qt cannot tell when the
// control ends, so ControlChanged or Detach has to delete it.
QAccessibleInterface* ControlInterface(QWidget* window, TControl* control) {
    FormEntry* e = EntryOf(window);
    if (e == nullptr) {
        return nullptr;
    }
    auto it = e->controls.find(control);
    if (it != e->controls.end()) {
        return QAccessible::accessibleInterface(it->second);
    }
    auto* iface = new ControlAccessible(window, control);
    e->controls[control] = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

QAccessibleInterface* ListInterface(QWidget* window) {
    FormEntry* e = EntryOf(window);
    if (e == nullptr) {
        return nullptr;
    }
    // Made at the first request; registration gives out nonzero ids, so 0 can stand for no list
    // yet.
    if (e->list == 0) {
        e->list = QAccessible::registerAccessibleInterface(new ListAccessible(window));
    }
    return QAccessible::accessibleInterface(e->list);
}

// Qt calls this when it needs an interface for an object. Only windows between Attach and Detach
// are answered for; null leaves any other object to Qt's remaining factories.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && EntryOf(widget) != nullptr) {
        return new FormAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void Install() {
    QAccessible::installFactory(Factory);
}

// Attaching a window that is known already replaces its form but keeps the interfaces made for it.
void Attach(QWidget* window, TForm* form) {
    Forms()[window].form = form;
}

void Detach(QWidget* window) {
    FormEntry* e = EntryOf(window);
    if (e == nullptr) {
        return;
    }
    // The ids are copied out because the entry goes first. With it gone, isValid is false for
    // these interfaces while they are being deleted, and nothing can look them up or make new ones
    // for this window.
    std::vector<QAccessible::Id> ids;
    for (const auto& [control, id] : e->controls) {
        ids.push_back(id);
    }
    if (e->list != 0) {
        ids.push_back(e->list);
    }
    Forms().erase(window);
    for (QAccessible::Id id : ids) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void ControlChanged(QWidget* window, const TControl& control, AccessibleChange change) {
    FormEntry* e = EntryOf(window);
    if (e == nullptr) {
        return;
    }
    // Handled before the test for listeners: an interface made earlier must go even if nobody
    // listens now, or it would point to a dead control, and a new control at the same address
    // would be given it.
    if (change == AccessibleChange::Removed) {
        // The control is half destroyed by now: only its address counts.
        auto it = e->controls.find(&control);
        if (it != e->controls.end()) {
            // Read before the erase, which invalidates the iterator.
            const QAccessible::Id id = it->second;
            e->controls.erase(it);
            QAccessible::deleteAccessibleInterface(id);
        }
        return;
    }
    // Nobody listens: nothing to work out.
    if (!QAccessible::isActive() || accessible::RoleOf(control) == TAccessibleRole::None) {
        return;
    }
    // Has to be asked before the next statement, which adds the control to the map if it is not
    // there.
    const bool known = e->controls.contains(&control);
    // The downcast holds because ControlInterface puts nothing but ControlAccessible objects in
    // the map. It cannot return null for want of an entry, as that was checked above.
    auto* iface =
        static_cast<ControlAccessible*>(ControlInterface(window, const_cast<TControl*>(&control)));
    switch (change) {
        case AccessibleChange::Text: {
            if (!known) {
                // Made just now, it holds the new name already.
                iface->ForgetName();
            }
            // For a control already known, a caption going from "Start" to "Stop" gives before =
            // "Start" and after = "Stop". For one made just now, before is empty.
            const QString before = iface->TakeNewName();
            const QString after = iface->Name();
            // A text change that leaves the accessible name as it was is not announced.
            if (before == after) {
                return;
            }
            QAccessibleEvent name(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&name);
            // Only static text has a text interface, so buttons, check boxes and list items send
            // the name change alone.
            if (iface->textInterface() != nullptr) {
                QAccessibleTextUpdateEvent text(iface, 0, before, after);
                QAccessible::updateAccessibility(&text);
            }
            return;
        }
        case AccessibleChange::Visibility: {
            QAccessibleEvent shown(
                iface, control.Visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&shown);
            return;
        }
        case AccessibleChange::State: {
            // The flags set here say which states may have changed, not their new values; a
            // listener reads those from state(). The caller does not say which one it was, so
            // disabled and focused are both named, and checked only for a check box.
            QAccessible::State changed;
            changed.disabled = true;
            changed.focused = true;
            changed.checked = dynamic_cast<const TCheckBox*>(&control) != nullptr;
            QAccessibleStateChangeEvent state(iface, changed);
            QAccessible::updateAccessibility(&state);
            return;
        }
        case AccessibleChange::Focus: {
            QAccessibleEvent focus(iface, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            return;
        }
        // Dealt with before the switch.
        case AccessibleChange::Removed:
            return;
    }
}

}  // namespace qt::accessibility

}  // namespace platform
