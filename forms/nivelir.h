#pragma once

#include "platform/application.h"

class QPushButton;

class TForm6 : public TForm {
    Q_OBJECT
public:
    TForm6();
    void FormCreate() override;

    QPushButton* Button3;

    void Button3Click();
};

extern TForm6* Form6;
