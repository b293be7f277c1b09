// The list box against the QListWidget it stands for, with uniform item
// sizes: the same rows in the same places, the same scrolling, keys, clicks
// and pixels; and a row added far below the view repaints nothing.
#include "platform/controls.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Layouts, scroll bar changes and repaints chain through queued events.
void Settle() {
    for (int k = 0; k < 6; ++k) QCoreApplication::processEvents();
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 250);
        // Holds the focus first, so that each list meets it with its rows.
        field = new QLineEdit(&window);
        box = NewListBox(&window, "ListBox1", 10, 10, 129, 193);
        reference = new QListWidget(&window);
        reference->setWordWrap(false);
        reference->setUniformItemSizes(true);
        reference->setEditTriggers(QAbstractItemView::NoEditTriggers);
        reference->setSelectionMode(QAbstractItemView::SingleSelection);
        reference->setGeometry(150, 10, 129, 193);
        window.show();
        Settle();
    }

    void Add(const QString& text) {
        AddItem(box, text.toStdString());
        reference->addItem(text);
        Settle();
    }
    void AddRows(int count) {
        for (int k = 0; k < count; ++k)
            Add(QString::number(4623000 + 37 * (box->count() + 1)) + QStringLiteral(",5"));
    }

    // Both views show and place everything alike.
    void ExpectAlike() {
        // Layouts QListView has put off (a slow build may not have run them).
        for (QListWidget* list : {box, reference}) list->doItemsLayout();
        Settle();
        ASSERT_EQ(box->count(), reference->count());
        const std::pair<const QScrollBar*, const QScrollBar*> bars[] = {
            {box->verticalScrollBar(), reference->verticalScrollBar()},
            {box->horizontalScrollBar(), reference->horizontalScrollBar()}};
        for (const auto& [a, b] : bars) {
            EXPECT_EQ(a->minimum(), b->minimum());
            EXPECT_EQ(a->maximum(), b->maximum());
            EXPECT_EQ(a->value(), b->value());
            EXPECT_EQ(a->pageStep(), b->pageStep());
            EXPECT_EQ(a->singleStep(), b->singleStep());
            EXPECT_EQ(a->isVisible(), b->isVisible());
        }
        for (int row = 0; row < box->count(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(box->visualItemRect(box->item(row)),
                      reference->visualItemRect(reference->item(row)));
        }
        for (int y = -5; y < box->viewport()->height() + 5; y += 3)
            for (int x : {-1, 0, 60, box->viewport()->width() - 1, box->viewport()->width()}) {
                const QListWidgetItem* a = box->itemAt(x, y);
                const QListWidgetItem* b = reference->itemAt(x, y);
                EXPECT_EQ(a ? box->row(a) : -1, b ? reference->row(b) : -1) << x << ',' << y;
            }
        EXPECT_EQ(box->currentRow(), reference->currentRow());
        EXPECT_EQ(box->selectedItems().size(), reference->selectedItems().size());
        // Painted with the focus and without it.
        QImage focused[2];
        for (int k = 0; k < 2; ++k) {
            QListWidget* list = k ? reference : box;
            list->setFocus();
            Settle();
            focused[k] = list->grab().toImage();
        }
        EXPECT_TRUE(focused[0] == focused[1]);
        field->setFocus();
        Settle();
        EXPECT_TRUE(box->grab().toImage() == reference->grab().toImage());
    }

    void Key(Qt::Key key) {
        for (QListWidget* list : {box, reference}) {
            list->setFocus();
            QTest::keyClick(list, key);
        }
        Settle();
    }

    QWidget window;
    QListWidget* box = nullptr;
    QListWidget* reference = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(ListBoxTest, BehavesAsQListView) {
    {
        SCOPED_TRACE("empty");
        ExpectAlike();
    }
    AddRows(5);
    {
        SCOPED_TRACE("five rows");
        ExpectAlike();
    }
    AddRows(35);
    {
        SCOPED_TRACE("forty rows");
        ExpectAlike();
    }
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown,
          Qt::Key_Up, Qt::Key_Home, Qt::Key_Up, Qt::Key_Left, Qt::Key_PageDown}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Key(key);
        ExpectAlike();
    }
    for (QListWidget* list : {box, reference}) {
        QWheelEvent wheel(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list->viewport(), &wheel);
    }
    Settle();
    {
        SCOPED_TRACE("wheel");
        ExpectAlike();
    }
    for (QListWidget* list : {box, reference})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 47));
    Settle();
    {
        SCOPED_TRACE("click in the scrolled view");
        ExpectAlike();
    }
    for (QAbstractItemView::ScrollHint hint :
         {QAbstractItemView::PositionAtTop, QAbstractItemView::PositionAtBottom,
          QAbstractItemView::PositionAtCenter, QAbstractItemView::EnsureVisible}) {
        for (int row : {0, 3, 20, 39}) {
            SCOPED_TRACE(testing::Message() << "scroll to " << row << " by " << hint);
            for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(box),
                                            static_cast<QAbstractItemView*>(reference)}) {
                view->verticalScrollBar()->setValue(10);
                view->scrollTo(view->model()->index(row, 0), hint);
            }
            Settle();
            ExpectAlike();
        }
    }
    AddRows(1);
    {
        SCOPED_TRACE("a row added while scrolled");
        ExpectAlike();
    }
    Add(QStringLiteral("12345678901234567890123,4"));
    {
        SCOPED_TRACE("a last row wider than the box");
        ExpectAlike();
    }
    box->resize(200, 120);
    reference->resize(200, 120);
    Settle();
    {
        SCOPED_TRACE("resized");
        ExpectAlike();
    }
    box->item(0)->setText(QStringLiteral("NAN"));
    reference->item(0)->setText(QStringLiteral("NAN"));
    Settle();
    {
        SCOPED_TRACE("a row's text changed");
        ExpectAlike();
    }
}

// Counts the paints of a widget and its children.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

TEST_F(ListBoxTest, RowAddedBelowTheViewRepaintsNothing) {
    for (int k = 0; k < 2000; ++k) AddItem(box, "4623630,0");
    Settle();
    Paints paints(box);
    AddItem(box, "4623630,0");
    Settle();
    EXPECT_EQ(paints.count, 0);
    // Scrolled to the end, the new row shows.
    box->scrollToBottom();
    Settle();
    paints.count = 0;
    AddItem(box, "4623241,9");
    box->scrollToBottom();
    Settle();
    EXPECT_GT(paints.count, 0);
    EXPECT_TRUE(box->viewport()->rect().contains(box->visualItemRect(box->item(box->count() - 1))));
}

// The kept texts are the rows' texts after every kind of change.
TEST(ListBoxText, RowTextsFollowTheRows) {
    QWidget window;
    QListWidget* box = NewListBox(&window, "ListBox1", 0, 0, 100, 100);
    const auto expectRows = [box](const char* step) {
        SCOPED_TRACE(step);
        std::vector<std::string> rows;
        for (int k = 0; k < box->count(); ++k) rows.push_back(ItemText(box, k));
        const RowTextView texts = RowTexts(box);
        std::vector<std::string> kept;
        for (std::size_t k = 0; k < texts.size(); ++k) kept.emplace_back(texts[k]);
        EXPECT_EQ(kept, rows);
    };
    for (const QString& row : {QStringLiteral("4623630,0"), QString(), QString::fromUtf16(u"ж1,0"),
                               QString::fromUtf16(u"1,0\U0001F600ж"),
                               QStringLiteral("1") + QChar(0xD800) + QStringLiteral("2")})
        box->addItem(row);
    AddItem(box, "8622929,2");
    expectRows("added");
    box->insertItem(1, QStringLiteral("inserted"));
    box->insertItems(0, {QStringLiteral("b"), QStringLiteral("a")});
    expectRows("inserted");
    box->item(3)->setText(QStringLiteral("changed"));
    auto* late = new QListWidgetItem;
    box->addItem(late);
    late->setText(QStringLiteral("set after adding"));
    expectRows("changed");
    delete box->takeItem(0);
    delete box->item(2);
    expectRows("removed");
    box->sortItems();
    expectRows("sorted");
    box->clear();
    expectRows("cleared");
    AddItem(box, "0,0");
    expectRows("added after clearing");

    QListWidget plain;
    EXPECT_THROW(RowTexts(&plain), std::invalid_argument);
}

} // namespace
