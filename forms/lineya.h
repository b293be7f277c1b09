// Linear intersection: the new point from A and from B by two distances.
#pragma once

#include "platform/application.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TImage;

class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4();
    void FormCreate() override;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    TImage* Image1;

    void Button1Click();
    void Button2Click();
};

extern TForm4* Form4;
