#include "tform1.h"

// Placeholder until the About page is built.
void TForm1::createAboutPage() {}

void TForm1::Label5Click() {}
void TForm1::Label6Click() {}
void TForm1::Label7Click() {}
void TForm1::Label8Click() {}
void TForm1::Label9Click() {}
