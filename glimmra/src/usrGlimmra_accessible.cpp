#include <Glimmra/usrGlimmra_accessible.h>

#include <Glimmra/usrGlimmra.h>

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

namespace glimmra {

AccessibleCells::~AccessibleCells() = default;
bool AccessibleCells::hasCell(int, int) const {
    return true;
}
bool AccessibleCells::checkable() const {
    return false;
}
bool AccessibleCells::checked(int, int) const {
    return false;
}
bool AccessibleCells::selected(int, int) const {
    return false;
}
QPoint AccessibleCells::led(int row, int column) const {
    return {column, row};
}

namespace {

// Events go out at most this often, so a fast display does not flood a screen reader.
constexpr int eventIntervalMs = 250;

class AccessibleGlimmra;

// What a program said about one widget, kept beside it as its child.
class AccessibleSettings final : public QObject {
public:
    explicit AccessibleSettings(usrGlimmra& widget) : QObject(&widget) {
        setObjectName(QStringLiteral("glimmra_accessible_settings"));
    }

    static AccessibleSettings* find(const usrGlimmra& widget) {
        return static_cast<AccessibleSettings*>(widget.findChild<QObject*>(
            QStringLiteral("glimmra_accessible_settings"), Qt::FindDirectChildrenOnly));
    }
    static AccessibleSettings& of(usrGlimmra& widget) {
        AccessibleSettings* settings = find(widget);
        return settings ? *settings : *new AccessibleSettings(widget);
    }

    bool hasRole = false;
    QAccessible::Role role = QAccessible::StaticText;
    std::shared_ptr<AccessibleCells> cells;
    bool textEvents = true;
    // The text offered instead of the printed one; null for the printed one.
    QString text;
    bool hasCellRole = false;
    QAccessible::Role cellRole = QAccessible::Cell;
    std::function<void(int, int)> toggle;
    // The interface that watches for changes, while assistive technology asks.
    AccessibleGlimmra* watcher = nullptr;
};

// One cell of the table.
class AccessibleCell final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    AccessibleCell(QAccessibleInterface* table, AccessibleSettings* settings, QWidget* widget,
                   int row, int column)
        : table_(table), settings_(settings), widget_(widget), row_(row), column_(column) {}

    std::shared_ptr<AccessibleCells> cells() const {
        return settings_ ? settings_->cells : nullptr;
    }

    bool isValid() const override {
        const auto c = cells();
        return c && row_ < c->rowCount() && column_ < c->columnCount() && c->hasCell(row_, column_);
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const auto c = cells();
        return c && t == QAccessible::Name ? c->cellName(row_, column_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const auto c = cells();
        const usrGlimmra* widget = qobject_cast<const usrGlimmra*>(widget_.data());
        if (!c || !widget) {
            return {};
        }
        const QPoint led = c->led(row_, column_);
        const QRect r = widget->LedRect(led.x(), led.y());
        return QRect(widget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        const auto c = cells();
        if (settings_ && settings_->hasCellRole) {
            return settings_->cellRole;
        }
        return c && c->checkable() ? QAccessible::CheckBox : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto c = cells();
        if (!c) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = widget_ && widget_->focusPolicy() != Qt::NoFocus;
        s.focused = focused && widget_ && widget_->hasFocus();
        s.selected = c->selected(row_, column_);
        s.checkable = c->checkable();
        s.checked = c->checkable() && c->checked(row_, column_);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // A checkable cell offers to be toggled.
    QStringList actionNames() const override {
        const auto c = cells();
        return c && c->checkable() && settings_ && settings_->toggle ? QStringList{toggleAction()}
                                                                     : QStringList{};
    }
    void doAction(const QString& name) override {
        if (actionNames().contains(name)) {
            settings_->toggle(row_, column_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override {
        const auto c = cells();
        return c && c->selected(row_, column_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return table_; }

    // What was last announced, to tell which cells changed.
    QString lastName;
    QAccessible::State lastState;
    bool focused = false;

private:
    QAccessibleInterface* table_;
    QPointer<AccessibleSettings> settings_;
    QPointer<QWidget> widget_;
    int row_;
    int column_;
};

// The widget: role, name, description, its printed text, and its cells as a table.
class AccessibleGlimmra final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleTableInterface {
public:
    explicit AccessibleGlimmra(usrGlimmra* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {
        AccessibleSettings& settings = AccessibleSettings::of(*widget);
        settings.watcher = this;
        settings_ = &settings;
        revision_ = widget->TextRevision();
        lastText_ = fullText();
        // One timer per widget paces its events; it lives as long as the widget.
        timer_ = new QTimer(&settings);
        timer_->setInterval(eventIntervalMs);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { poll(); });
        timer_->start();
    }

    ~AccessibleGlimmra() override {
        if (settings_ && settings_->watcher == this) {
            settings_->watcher = nullptr;
        }
        delete timer_.data();
        for (const auto& [key, id] : cellIds_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // None while the widget is being destroyed.
    usrGlimmra* glimmra() const { return qobject_cast<usrGlimmra*>(widget()); }
    AccessibleSettings* settings() const { return settings_; }
    std::shared_ptr<AccessibleCells> cells() const {
        AccessibleSettings* s = settings();
        return s ? s->cells : nullptr;
    }

    QAccessible::Role role() const override {
        AccessibleSettings* s = settings();
        if (s && s->hasRole) {
            return s->role;
        }
        return cells() ? QAccessible::Table : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        QString answer = QAccessibleWidget::text(t);
        // A display without a name of its own is named by what it shows.
        if (t == QAccessible::Name && answer.isEmpty() && !cells()) {
            answer = fullText().replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return answer;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // Only the cells are children; an overlay a program puts on the widget is not.
    int childCount() const override { return static_cast<int>(cellList().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<std::pair<int, int>> list = cellList();
        if (index < 0 || index >= static_cast<int>(list.size())) {
            return nullptr;
        }
        return cell(list[static_cast<std::size_t>(index)].first,
                    list[static_cast<std::size_t>(index)].second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<std::pair<int, int>> list = cellList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (cell(list[i].first, list[i].second) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) {
                return c;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (const auto& [key, id] : cellIds_) {
            auto* c = static_cast<AccessibleCell*>(QAccessible::accessibleInterface(id));
            if (c && c->focused && widget() && widget()->hasFocus()) {
                return c;
            }
        }
        return nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !cells()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::TableInterface && cells()) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // --- text ---
    QString fullText() const {
        AccessibleSettings* s = settings();
        if (s && !s->text.isNull()) {
            return s->text;
        }
        const usrGlimmra* w = glimmra();
        return w ? w->TextLines().join(QLatin1Char('\n')) : QString();
    }
    // For each character of fullText(), the LEDs of its cell; an empty rectangle where a
    // character is not on the grid (a newline, the part of a ticker's text not shown).
    // Kept until the text or what is printed changes, as a reader asks character by
    // character.
    const std::vector<QRect>& cellsOfText() const {
        const usrGlimmra* w = glimmra();
        const QString all = fullText();
        if (!w || (w->TextRevision() == cellsRevision_ && all == cellsText_)) {
            return cells_;
        }
        cellsRevision_ = w->TextRevision();
        cellsText_ = all;
        cells_.assign(static_cast<std::size_t>(all.size()), QRect());
        const QStringList lines = w->TextLines();
        const QList<QList<QRect>> cells = w->TextCells();
        // The longest lines first, each where it stands in the text on characters not
        // yet placed: a digit rolling out above a clock's line is placed after it.
        std::vector<qsizetype> order;
        for (qsizetype i = 0; i < lines.size() && i < cells.size(); ++i) {
            order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return lines[a].size() > lines[b].size();
        });
        std::vector<bool> taken(cells_.size(), false);
        for (const qsizetype i : order) {
            const qsizetype at = place(all, lines[i], taken);
            if (at < 0) {
                continue;
            }
            for (qsizetype j = 0; j < lines[i].size() && j < cells[i].size(); ++j) {
                cells_[static_cast<std::size_t>(at + j)] = cells[i][j];
                taken[static_cast<std::size_t>(at + j)] = true;
            }
        }
        return cells_;
    }
    // Where `line` stands in `all` on characters not taken: the first place where all
    // of it agrees, else where most of it does, more than half (a clock's colons blink
    // off); -1 if none.
    static qsizetype place(const QString& all, const QString& line,
                           const std::vector<bool>& taken) {
        const auto isFree = [&](qsizetype at) {
            for (qsizetype j = 0; j < line.size(); ++j) {
                if (taken[static_cast<std::size_t>(at + j)]) {
                    return false;
                }
            }
            return true;
        };
        for (qsizetype at = all.indexOf(line); at >= 0; at = all.indexOf(line, at + 1)) {
            if (isFree(at)) {
                return at;
            }
        }
        qsizetype best = -1;
        qsizetype agreed = line.size() / 2;
        for (qsizetype at = 0; at + line.size() <= all.size(); ++at) {
            qsizetype same = 0;
            for (qsizetype j = 0; j < line.size(); ++j) {
                same += all[at + j] == line[j] ? 1 : 0;
            }
            if (same > agreed && isFree(at)) {
                agreed = same;
                best = at;
            }
        }
        return best;
    }
    // A cell of LEDs on the screen, clipped to the grid.
    QRect screenRect(const QRect& leds) const {
        const usrGlimmra* w = glimmra();
        const QRect grid(0, 0, w->Columns(), w->Rows());
        const QRect on = leds & grid;
        if (on.isEmpty()) {
            return {};
        }
        const QRect r = w->LedRect(on.left(), on.top()) | w->LedRect(on.right(), on.bottom());
        return QRect(w->mapToGlobal(r.topLeft()), r.size());
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString all = fullText();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(fullText().size()); }
    QRect characterRect(int offset) const override {
        const std::vector<QRect>& cells = cellsOfText();
        if (offset < 0 || offset >= static_cast<int>(cells.size()) ||
            cells[static_cast<std::size_t>(offset)].isEmpty()) {
            return {};
        }
        return screenRect(cells[static_cast<std::size_t>(offset)]);
    }
    int offsetAtPoint(const QPoint& point) const override {
        const std::vector<QRect>& cells = cellsOfText();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].isEmpty() && screenRect(cells[i]).contains(point)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // --- table ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const auto c = cells();
        if (!c || row < 0 || column < 0 || row >= c->rowCount() || column >= c->columnCount() ||
            !c->hasCell(row, column)) {
            return nullptr;
        }
        return cell(row, column);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> list;
        const auto c = cells();
        for (const auto& [row, column] : cellList()) {
            if (c->selected(row, column)) {
                list.append(cell(row, column));
            }
        }
        return list;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override {
        const auto c = cells();
        return c ? c->columnCount() : 0;
    }
    int rowCount() const override {
        const auto c = cells();
        return c ? c->rowCount() : 0;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The cursor stands on this cell now.
    void focusCell(int row, int column) {
        const auto key = std::make_pair(row, column);
        const auto it = cellIds_.find(key);
        if (it != cellIds_.end() &&
            static_cast<AccessibleCell*>(QAccessible::accessibleInterface(it->second))->focused) {
            // The focused cell again, after it changed: a reader speaks a change of name
            // only with the object it names, which the bridge does not send, and the
            // focus only on another object; so the cell is offered as a new one.
            QAccessible::deleteAccessibleInterface(it->second);
            cellIds_.erase(it);
        }
        // Cells that are gone (a cursor's cell it left) go with their interfaces.
        for (auto gone = cellIds_.begin(); gone != cellIds_.end();) {
            auto* c = static_cast<AccessibleCell*>(QAccessible::accessibleInterface(gone->second));
            if (c && !c->isValid()) {
                QAccessible::deleteAccessibleInterface(gone->second);
                gone = cellIds_.erase(gone);
            } else {
                ++gone;
            }
        }
        for (const auto& [key, id] : cellIds_) {
            static_cast<AccessibleCell*>(QAccessible::accessibleInterface(id))->focused = false;
        }
        if (auto* c = static_cast<AccessibleCell*>(cellAt(row, column))) {
            c->focused = true;
            if (widget() && widget()->hasFocus()) {
                QAccessibleEvent event(c, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

private:
    std::vector<std::pair<int, int>> cellList() const {
        std::vector<std::pair<int, int>> list;
        const auto c = cells();
        if (!c) {
            return list;
        }
        for (int row = 0; row < c->rowCount(); ++row) {
            for (int column = 0; column < c->columnCount(); ++column) {
                if (c->hasCell(row, column)) {
                    list.emplace_back(row, column);
                }
            }
        }
        return list;
    }

    AccessibleCell* cell(int row, int column) const {
        const auto key = std::make_pair(row, column);
        const auto it = cellIds_.find(key);
        if (it != cellIds_.end()) {
            return static_cast<AccessibleCell*>(QAccessible::accessibleInterface(it->second));
        }
        auto* made = new AccessibleCell(const_cast<AccessibleGlimmra*>(this), settings_, widget(),
                                        row, column);
        made->lastName = made->text(QAccessible::Name);
        made->lastState = made->state();
        cellIds_[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

    // Sends what changed since the last look, at most once an interval.
    void poll() {
        AccessibleSettings* s = settings();
        if (!s) {
            return;
        }
        const usrGlimmra* w = glimmra();
        if (!w) {
            return;
        }
        const std::uint64_t revision = w->TextRevision();
        // A text the program gives is compared at every look, as it says nothing of
        // its changes.
        const bool given = !s->text.isNull();
        if (revision != revision_ || given || wasGiven_) {
            revision_ = revision;
            wasGiven_ = given;
            const QString now = fullText();
            if (now != lastText_) {
                if (s->textEvents && !cells()) {
                    QAccessibleTextUpdateEvent event(widget(), 0, lastText_, now);
                    QAccessible::updateAccessibility(&event);
                    if (widget()->accessibleName().isEmpty()) {
                        QAccessibleEvent named(widget(), QAccessible::NameChanged);
                        QAccessible::updateAccessibility(&named);
                    }
                }
                lastText_ = now;
            }
        }
        // The cells a reader has met are compared at every look, whatever changed them.
        {
            for (const auto& [key, id] : cellIds_) {
                auto* c = static_cast<AccessibleCell*>(QAccessible::accessibleInterface(id));
                if (!c || !c->isValid()) {
                    continue;
                }
                const QString name = c->text(QAccessible::Name);
                if (name != c->lastName) {
                    c->lastName = name;
                    QAccessibleEvent event(c, QAccessible::NameChanged);
                    QAccessible::updateAccessibility(&event);
                }
                const QAccessible::State state = c->state();
                QAccessible::State changed;
                changed.checked = state.checked != c->lastState.checked;
                changed.selected = state.selected != c->lastState.selected;
                if (changed.checked || changed.selected) {
                    QAccessibleStateChangeEvent event(c, changed);
                    QAccessible::updateAccessibility(&event);
                }
                c->lastState = state;
            }
        }
    }

    QPointer<AccessibleSettings> settings_;
    QPointer<QTimer> timer_;
    std::uint64_t revision_ = 0;
    QString lastText_;
    bool wasGiven_ = false;
    mutable std::uint64_t cellsRevision_ = ~std::uint64_t{0};
    mutable QString cellsText_;
    mutable std::vector<QRect> cells_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cellIds_;
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("usrGlimmra") && object && object->isWidgetType()) {
        return new AccessibleGlimmra(static_cast<usrGlimmra*>(object));
    }
    return nullptr;
}

} // namespace

void SetAccessibleRole(usrGlimmra& widget, QAccessible::Role role) {
    AccessibleSettings& s = AccessibleSettings::of(widget);
    s.hasRole = true;
    s.role = role;
}

void SetAccessibleCells(usrGlimmra& widget, std::shared_ptr<AccessibleCells> cells) {
    AccessibleSettings::of(widget).cells = std::move(cells);
}

void SetAccessibleCellRole(usrGlimmra& widget, QAccessible::Role role) {
    AccessibleSettings& s = AccessibleSettings::of(widget);
    s.hasCellRole = true;
    s.cellRole = role;
}

void SetAccessibleCellToggle(usrGlimmra& widget, std::function<void(int, int)> toggle) {
    AccessibleSettings::of(widget).toggle = std::move(toggle);
}

void SetAccessibleTextEvents(usrGlimmra& widget, bool on) {
    AccessibleSettings::of(widget).textEvents = on;
}

void SetAccessibleText(usrGlimmra& widget, const QString& text) {
    AccessibleSettings::of(widget).text = text;
}

void NotifyAccessibleCellFocus(usrGlimmra& widget, int row, int column) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Asking for the interface makes it, so that its cells exist.
    QAccessible::queryAccessibleInterface(&widget);
    if (AccessibleGlimmra* watcher = AccessibleSettings::of(widget).watcher) {
        watcher->focusCell(row, column);
    }
}

void AnnounceAccessible(usrGlimmra& widget) {
    if (!QAccessible::isActive() || !widget.hasFocus()) {
        return;
    }
    // Offered as a new object that has the focus: a reader speaks the focus only when it
    // moves to another object, and a change of name only with its text, which the bridge
    // does not send. The old interface goes once the event loop runs, outside any of its
    // own calls.
    QPointer<usrGlimmra> guarded(&widget);
    QTimer::singleShot(0, &widget, [guarded] {
        if (!guarded || !guarded->hasFocus()) {
            return;
        }
        if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(guarded.data())) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
        QAccessibleEvent event(guarded.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    (void)installed;
}

} // namespace glimmra
