#include "forms/app_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>

namespace {

class Copy : public AppFixture {};

TEST_F(Copy, ResultLabelsCanBeSelectedAndCopiedWithoutATabStop) {
    Click(Form1->Button1);
    Click(Form2->Button1);
    struct Row {
        QLabel* label;
        const char* text;
    } rows[] = {{Form2->Label9, "7017303,5"}, {Form2->Label12, "8519254,9"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_TRUE(r.label->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_FALSE(r.label->focusPolicy() & Qt::TabFocus);
        QGuiApplication::clipboard()->clear();
        r.label->setFocus();
        r.label->setSelection(0, static_cast<int>(r.label->text().size()));
        QTest::keyClick(r.label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), r.text);
    }
    // Every result label of the intersection windows is selectable.
    for (QLabel* label : {Form2->Label10, Form2->Label11, Form3->Label9, Form3->Label14,
                          Form4->Label4, Form4->Label7})
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse)
            << label->objectName().toStdString();
}

TEST_F(Copy, TraverseRowsCopyWithCtrlCAndTheContextMenu) {
    Click(Form1->Button4);
    Click(Form5->Button1);
    Click(Form5->Button1);
    for (QListWidget* list : {Form5->ListBox1, Form5->ListBox2}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        auto* copy = list->findChild<QAction*>("copyRows");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->text(), "Копировать");

        list->setFocus();
        list->setCurrentRow(1);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), list->item(1)->text());

        list->setCurrentRow(0);
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), list->item(0)->text());
    }
    EXPECT_EQ(Form5->ListBox1->item(0)->text(), "4623630,0");
    // Selecting and copying changed nothing.
    EXPECT_EQ(Form5->ListBox1->count(), 2);
    EXPECT_EQ(Form5->ComboBox1->currentIndex(), -1);
}

} // namespace
