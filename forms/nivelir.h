// Levelling: one station per press, chaining the heights of a run, with a
// log that can be saved to a text file.
#pragma once

#include "platform/application.h"
#include "platform/savedialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TImage;

class TForm6 : public TForm {
    Q_OBJECT
public:
    TForm6();
    void FormCreate() override;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* Button1;
    QPlainTextEdit* Memo1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    TImage* Image1;
    TSaveDialog SaveDialog1;

    void Button1Click();
    void Button2Click();
    void Button3Click();
};

extern TForm6* Form6;
