#pragma once

#include "platform/application.h"

class QPushButton;

class TForm5 : public TForm {
    Q_OBJECT
public:
    TForm5();
    void FormCreate() override;

    QPushButton* Button2;

    void Button2Click();
};

extern TForm5* Form5;
