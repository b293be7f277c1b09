// The traverse window's fixture: the window shown, its presses and saves,
// and its three lists as the user sees them.
#pragma once

#include "forms/app_fixture.h"

#include <QComboBox>
#include <QListWidget>

#include <ostream>
#include <string>
#include <vector>

inline const std::string kTwoLines = "4623630,0 8622929,2\r\n4623241,9 8622007,6\r\n";

inline std::vector<std::string> Rows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int k = 0; k < list->count(); ++k) rows.push_back(list->item(k)->text().toStdString());
    return rows;
}

inline std::vector<std::string> Entries(const QComboBox* box) {
    std::vector<std::string> entries;
    for (int k = 0; k < box->count(); ++k) entries.push_back(box->itemText(k).toStdString());
    return entries;
}

class Poligon : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Click(Form1->Button4);
    }
    // A fresh program: the lists only ever grow.
    void Restart() {
        AppFixture::TearDown();
        errors.clear();
        AppFixture::SetUp();
        Click(Form1->Button4);
    }
    static void Press() { Click(Form5->Button1); }
    static void Save() { Click(Form5->Button3); }

    // ListBox1, ListBox2 and ComboBox1 as the user sees them.
    struct Lists {
        std::vector<std::string> x, y, Tn;
        bool operator==(const Lists&) const = default;
        friend void PrintTo(const Lists& lists, std::ostream* os) {
            for (const auto* list : {&lists.x, &lists.y, &lists.Tn}) {
                *os << '{';
                for (const std::string& text : *list) *os << '"' << text << "\" ";
                *os << '}';
            }
        }
    };
    static Lists Shown() {
        return {Rows(Form5->ListBox1), Rows(Form5->ListBox2), Entries(Form5->ComboBox1)};
    }
    static void SetLastRows(const char* x, const char* y) {
        Form5->ListBox1->item(Form5->ListBox1->count() - 1)->setText(x);
        Form5->ListBox2->item(Form5->ListBox2->count() - 1)->setText(y);
    }
};
