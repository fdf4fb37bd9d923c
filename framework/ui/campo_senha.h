#pragma once

class QLineEdit;

// A password field: the text is shown as "*", one per character, and cannot be copied out. Every password
// box of the program goes through here, the access dialogs' and the register pages' alike, so they all mask
// the same way whatever the platform's style would draw.
void ConfigurarCampoSenha(QLineEdit *ACampo);
