#pragma once

#include "platform/application.h"

class QPushButton;

class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4();
    void FormCreate() override;

    QPushButton* Button2;

    void Button2Click();
};

extern TForm4* Form4;
