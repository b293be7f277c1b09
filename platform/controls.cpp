#include "platform/controls.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <stdexcept>

namespace {

// A push button whose text breaks onto further lines when it does not fit.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                             text(), QPalette::ButtonText);
    }
};

// A scroll bar that repaints on a change of its range or steps only when the
// slider moves, resizes or reaches an end: a row added to a long list leaves
// it as it looks.
class QuietScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if ((change == SliderRangeChange || change == SliderStepsChange) && Shown() == shown_)
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        shown_ = Shown();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = true;
        bool operator==(const Look&) const = default;
    };
    Look Shown() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                value() == minimum(), value() == maximum(), minimum() == maximum()};
    }

    // What the last paint showed; an invalid slider until the first.
    Look shown_{QRect(), false, false, false};
};

// A list box of one-line rows of one size, each at least as wide as the box,
// scrolled row by row: what QListView shows with uniform item sizes. QListView
// lays out every row again on each insertion; here a row's place follows from
// its number, so an append costs the same however long the list is, and only
// the rows in view are painted. Rows are never hidden and run top to bottom.
// QListWidget::scrollToItem calls QListView::scrollTo past this class: use
// scrollTo.
//
// The box also keeps its rows' texts in UTF-8, following every change its
// model reports, so that a long list is written out without reading each
// row back through its item.
class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent) : QListWidget(parent) {
        setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
        // What QAbstractItemView connects to the scroll bar it was built with.
        connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
                &ListBox::verticalScrollbarAction);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                &ListBox::verticalScrollbarValueChanged);

        // A change reads again the rows from the first it touches to the last:
        // only the new rows when rows are added at the end.
        const QAbstractItemModel* rows = model();
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int) { ReadTextsFrom(first); });
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int) { ReadTextsFrom(first); });
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft) { ReadTextsFrom(topLeft.row()); });
        // Sorting, moving or clearing: every row may have changed.
        connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { ReadTextsFrom(0); });
        connect(rows, &QAbstractItemModel::rowsMoved, this, [this] { ReadTextsFrom(0); });
        connect(rows, &QAbstractItemModel::modelReset, this, [this] { ReadTextsFrom(0); });
    }

    // The model outlives this part of the box and reports its rows' end.
    ~ListBox() override { model()->disconnect(this); }

    RowTextView Texts() const { return {texts_, ends_}; }

    QRect visualRect(const QModelIndex& index) const override {
        if (!IsRow(index)) return {};
        const QSize size = RowSize();
        return {-horizontalOffset(), index.row() * size.height() - verticalOffset(),
                std::max(size.width(), viewport()->width()), size.height()};
    }

    QModelIndex indexAt(const QPoint& point) const override {
        const QSize size = RowSize();
        const int y = point.y() + verticalOffset();
        if (size.height() <= 0 || y < 0) return {};
        const QModelIndex index = Row(y / size.height());
        return visualRect(index).contains(point) ? index : QModelIndex();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        const QRect rect = visualRect(index);
        if (!rect.isValid()) return;
        const QRect area = viewport()->rect();
        if (hint == EnsureVisible && area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        if (hint == EnsureVisible && rect.top() < area.top()) hint = PositionAtTop;
        if (hint == EnsureVisible && rect.bottom() > area.bottom()) hint = PositionAtBottom;
        const int row = index.row();
        // Rows that fit in view, ending with this one.
        const int fit = std::min(row + 1, std::max(1, area.height() / rect.height()));
        QScrollBar* bar = verticalScrollBar();
        if (hint == PositionAtTop) bar->setValue(row);
        if (hint == PositionAtBottom) bar->setValue(row - fit + 1);
        if (hint == PositionAtCenter) bar->setValue(row - fit / 2);
    }

    // The scroll bar counts rows.
    int verticalOffset() const override {
        return verticalScrollBar()->value() * RowSize().height();
    }
    int horizontalOffset() const override {
        const QScrollBar* bar = horizontalScrollBar();
        return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
    }

    void doItemsLayout() override {
        rowSize_ = QSize();
        QAbstractItemView::doItemsLayout();
    }

    void updateGeometries() override {
        const int rows = count();
        const QSize size = RowSize();
        QScrollBar* vertical = verticalScrollBar();
        QScrollBar* horizontal = horizontalScrollBar();
        if (geometry().isEmpty() || rows == 0 || size.height() <= 0) {
            vertical->setRange(0, 0);
            horizontal->setRange(0, 0);
        } else {
            const int inView = viewport()->height() / size.height();
            // QListView's count when all rows fit, one past the last.
            const int pageSteps = rows * size.height() <= viewport()->height() ? rows + 1 : inView;
            vertical->setSingleStep(1);
            vertical->setPageStep(pageSteps);
            vertical->setRange(0, rows - pageSteps);
            horizontal->setSingleStep(size.width());
            horizontal->setPageStep(viewport()->width());
            horizontal->setRange(0, size.width() - viewport()->width());
        }
        QAbstractItemView::updateGeometries();
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override {
        const int rows = count();
        if (rows == 0) return {};
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return Row(0);
        const int height = std::max(1, RowSize().height());
        const int page = std::max(1, viewport()->height() / height - 1);
        int row = current.row();
        switch (action) {
        case MoveUp:
        case MovePrevious:
            --row;
            break;
        case MoveDown:
        case MoveNext:
            ++row;
            break;
        case MovePageUp:
            row -= page;
            break;
        case MovePageDown:
            row += page;
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = rows - 1;
            break;
        case MoveLeft:
        case MoveRight:
            break;
        }
        return Row(std::clamp(row, 0, rows - 1));
    }

    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
        if (!selectionModel()) return;
        QItemSelection selection;
        const QRect area = rect.normalized();
        const QModelIndex top = indexAt(area.topLeft());
        const QModelIndex bottom = area.size() == QSize(1, 1) ? top : indexAt(area.bottomLeft());
        if (top.isValid() && bottom.isValid()) selection.select(top, bottom);
        selectionModel()->select(selection, command);
    }

    QRegion visualRegionForSelection(const QItemSelection& selection) const override {
        QRegion region;
        for (const QItemSelectionRange& range : selection) {
            if (!range.isValid() || range.parent() != rootIndex()) continue;
            const QRect rect = visualRect(Row(range.top())) | visualRect(Row(range.bottom()));
            region += rect.intersected(viewport()->rect());
        }
        return region;
    }

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        // QListView would lay out every row again here.
        rowSize_ = QSize();
        QAbstractItemView::rowsInserted(parent, start, end);
        updateGeometries();
        const QRect first = visualRect(Row(start));
        if (first.isValid() && first.top() < viewport()->height())
            viewport()->update(
                QRect(0, first.top(), viewport()->width(), viewport()->height() - first.top()));
    }

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }

    void scrollContentsBy(int dx, int dy) override {
        // QListView's stops the pending scroll back to a pressed row; with no
        // layout of its own it moves nothing.
        QListView::scrollContentsBy(0, 0);
        QAbstractItemView::scrollContentsBy(isRightToLeft() ? -dx : dx, dy * RowSize().height());
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(current.row());
            QAccessible::updateAccessibility(&event);
        }
        QAbstractItemView::currentChanged(current, previous);
    }

    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        if (QAccessible::isActive()) {
            const QModelIndex added = selected.indexes().value(0);
            if (added.isValid()) {
                QAccessibleEvent event(this, QAccessible::SelectionAdd);
                event.setChild(added.row());
                QAccessible::updateAccessibility(&event);
            }
            const QModelIndex removed = deselected.indexes().value(0);
            if (removed.isValid()) {
                QAccessibleEvent event(this, QAccessible::SelectionRemove);
                event.setChild(removed.row());
                QAccessible::updateAccessibility(&event);
            }
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            rowSize_ = QSize();
        QListWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        const QSize size = RowSize();
        if (size.height() <= 0) return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QPainter painter(viewport());
        const QModelIndex current = currentIndex();
        const QModelIndex hover = viewport()->underMouse()
                                      ? indexAt(viewport()->mapFromGlobal(QCursor::pos()))
                                      : QModelIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QStyle::State state = option.state;
        const bool enabled = (state & QStyle::State_Enabled) != 0;
        const int first = std::max(0, (event->rect().top() + verticalOffset()) / size.height());
        const int last =
            std::min(count() - 1, (event->rect().bottom() + verticalOffset()) / size.height());
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = Row(row);
            option.rect = visualRect(index);
            option.state = state;
            if (selectionModel() && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (enabled) {
                const bool itemEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
                if (!itemEnabled) option.state &= ~QStyle::State_Enabled;
                option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                                : QPalette::Disabled);
            }
            if (focus && index == current) {
                option.state |= QStyle::State_HasFocus;
                if (this->state() == EditingState) option.state |= QStyle::State_Editing;
            }
            if (index == hover)
                option.state |= QStyle::State_MouseOver;
            else
                option.state &= ~QStyle::State_MouseOver;
            if (alternatingRowColors()) {
                if (row % 2)
                    option.features |= QStyleOptionViewItem::Alternate;
                else
                    option.features &= ~QStyleOptionViewItem::Alternate;
                const QStyle::State itemState = option.state;
                option.state &= ~QStyle::State_Selected;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
                option.state = itemState;
            }
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

private:
    bool IsRow(const QModelIndex& index) const {
        return index.isValid() && index.parent() == rootIndex() &&
               index.column() == modelColumn() && index.row() < count();
    }
    QModelIndex Row(int row) const {
        return row >= 0 && row < count() ? model()->index(row, modelColumn(), rootIndex())
                                         : QModelIndex();
    }
    // Every row takes the size of the last one when the list last grew, as
    // QListView's uniform item sizes do.
    QSize RowSize() const {
        if (!rowSize_.isValid() && count() > 0) rowSize_ = sizeHintForIndex(Row(count() - 1));
        return rowSize_.isValid() ? rowSize_ : QSize(0, 0);
    }

    void ReadTextsFrom(int first) {
        const auto from =
            static_cast<std::size_t>(std::clamp(first, 0, static_cast<int>(ends_.size())));
        texts_.resize(from == 0 ? 0 : ends_[from - 1]);
        ends_.resize(from);
        for (int row = static_cast<int>(from); row < count(); ++row) {
            if (const QListWidgetItem* rowItem = item(row)) texts_ += ToUtf8(rowItem->text());
            ends_.push_back(texts_.size());
        }
    }

    mutable QSize rowSize_;
    // The rows' texts one after another, and where each ends.
    std::string texts_;
    std::vector<std::size_t> ends_;
};

} // namespace

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

QPushButton* NewButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* text, bool wordWrap) {
    QPushButton* button = wordWrap ? new WrappingButton(QString::fromUtf8(text), parent)
                                   : new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                   const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, height);
    return edit;
}

QLabel* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const char* text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text));
    label->setGeometry(left, top, width, height);
    return label;
}

QLabel* NewResultLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* text) {
    QLabel* label = NewLabel(parent, name, left, top, width, height, text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selection by mouse gives click focus only; keep the label out of the tab chain.
    label->setFocusPolicy(Qt::ClickFocus);
    return label;
}

void MakeRowsCopyable(QListWidget* list) {
    auto* copy = new QAction(QStringLiteral("Копировать"), list);
    copy->setObjectName(QStringLiteral("copyRows"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, list, [list] {
        QStringList rows;
        for (int k = 0; k < list->count(); ++k)
            if (list->item(k)->isSelected()) rows << list->item(k)->text();
        if (!rows.isEmpty()) QGuiApplication::clipboard()->setText(rows.join('\n'));
    });
    list->addAction(copy);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void SetAccessibleName(QWidget* control, const char* name) {
    control->setAccessibleName(QString::fromUtf8(name));
}

QComboBox* NewComboBox(QWidget* parent, const char* name, int left, int top, int width,
                       int height) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->setGeometry(left, top, width, height);
    return box;
}

QListWidget* NewListBox(QWidget* parent, const char* name, int left, int top, int width,
                        int height) {
    auto* list = new ListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setWordWrap(false);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(left, top, width, height);
    return list;
}

void AddItem(QComboBox* box, std::string_view text) {
    const int current = box->currentIndex();
    box->addItem(ToQString(text));
    // Qt makes the first entry of an empty box the current one.
    if (current < 0) box->setCurrentIndex(-1);
}

void AddItem(QListWidget* list, std::string_view text) { list->addItem(ToQString(text)); }

std::string ItemText(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item ? ToUtf8(item->text()) : std::string();
}

RowTextView RowTexts(const QListWidget* list) {
    const auto* box = dynamic_cast<const ListBox*>(list);
    if (!box) throw std::invalid_argument("RowTexts: not a list box made by NewListBox");
    return box->Texts();
}

std::string Text(const QLineEdit* edit) { return ToUtf8(edit->text()); }

void SetText(QLineEdit* edit, std::string_view text) { edit->setText(ToQString(text)); }

void SetText(QLabel* label, std::string_view text) { label->setText(ToQString(text)); }
