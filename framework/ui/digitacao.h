#pragma once

class QLineEdit;

// What a code box lets the user type, shared by every register page.

// At most AMaximo characters; letters go in upper case as they are typed, the cursor kept where it was.
void MaiusculasAoDigitar(QLineEdit *ACampo, int AMaximo);
// At most AMaximo characters, digits only (with ABrancos, also the blanks a paste may bring: the page's rules
// decide what is saved).
void SomenteDigitosAoDigitar(QLineEdit *ACampo, int AMaximo, bool ABrancos = false);
