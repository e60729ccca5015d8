// Skins and the appearance dialog. Until skins are installed the window keeps
// its built-in look: the start-up choice and the dialog leave it as it is.

#include "main_form.h"

void TMainForm::ChooseStartupSkin() { }

void TMainForm::ApplySkin() { }

void TMainForm::Aspetto1Click() { }
