// The six windows as the program creates them, with the error box and the
// save dialog replaced so that no test blocks.
#pragma once

#include "forms/lineya.h"
#include "forms/main.h"
#include "forms/nivelir.h"
#include "forms/obratnaya.h"
#include "forms/poligon.h"
#include "forms/pryamaya.h"
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/savedialog.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorReporter([this](const std::string& text) { errors.push_back(text); });
        SetSaveChooser([this](QWidget*, const std::string& fileName, const std::string& ext) {
            proposals.push_back(fileName);
            defaultExts.push_back(ext);
            std::optional<std::string> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        int argc = 1;
        static char name[] = "geocalc";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<TApplication>(argc, argv);
        RegisterForms(*app);
        app->CreateForms();
        app->ShowMainForm();
    }

    void TearDown() override {
        app.reset();
        SetErrorReporter({});
        SetSaveChooser({});
    }

    // Replaces a field's text as a user would: select all, then type.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

    // Object names of the controls that Tab visits from `first`, `stops` of
    // them and the one after.
    static std::vector<std::string> TabChain(QWidget* first, int stops) {
        std::vector<std::string> names;
        const QWidget* window = first->window();
        QWidget* w = first;
        for (int k = 0; k <= stops; ++k) {
            names.push_back(w->objectName().toStdString());
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->parentWidget() != window);
        }
        return names;
    }

    // No label's text is wider than the label.
    static void ExpectNoLabelClipped(const QWidget* form) {
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            SCOPED_TRACE(label->objectName().toStdString() + ": " + Text(label));
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()),
                      label->width());
        }
    }

    // With every field from the k-th on bad, the k-th is the one named.
    void ExpectFirstBadFieldNamed(const std::vector<QLineEdit*>& order, QPushButton* calculate) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            SCOPED_TRACE(order[k]->objectName().toStdString());
            std::vector<QString> saved;
            for (std::size_t j = k; j < order.size(); ++j) {
                saved.push_back(order[j]->text());
                Type(order[j], "bad" + order[j]->objectName());
            }
            Click(calculate);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "'bad" + order[k]->objectName().toStdString() +
                                     "' is not a valid floating point value.");
            errors.clear();
            for (std::size_t j = k; j < order.size(); ++j) Type(order[j], saved[j - k]);
        }
    }

    std::unique_ptr<TApplication> app;
    std::vector<std::string> errors;                // texts the error box would show
    std::deque<std::optional<std::string>> answers; // save dialog: path or cancel (nullopt)
    std::vector<std::string> proposals;             // file names the dialog was given
    std::vector<std::string> defaultExts;
};
