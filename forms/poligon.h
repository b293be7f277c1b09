// Traverse: one leg per press, the points and directions kept in the lists,
// and the points saved to a text file.
#pragma once

#include "platform/application.h"
#include "platform/savedialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TImage;
struct TraverseLeg;

class TForm5 : public TForm {
    Q_OBJECT
public:
    TForm5();
    void FormCreate() override;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QComboBox* ComboBox1;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* Button1;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QPushButton* Button2;
    QPushButton* Button3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TImage* Image1;
    TSaveDialog SaveDialog1;

    // Direction of the last computed leg, degrees; set by the first press.
    double Tn = 0;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void AppendLeg(const TraverseLeg& leg);
};

extern TForm5* Form5;
