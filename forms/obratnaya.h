// Resection: P twice, from the lines through points 1, 2 and through 3, 4.
#pragma once

#include "platform/application.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TImage;

class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();
    void FormCreate() override;

    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    TImage* Image1;

    void Button1Click();
    void Button2Click();
};

extern TForm3* Form3;
