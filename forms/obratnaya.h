#pragma once

#include "platform/application.h"

class QPushButton;

class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();
    void FormCreate() override;

    QPushButton* Button2;

    void Button2Click();
};

extern TForm3* Form3;
