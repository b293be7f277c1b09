#include "forms/main.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    RegisterForms(app);
    return app.Run();
}
