#pragma once

class TCampoTexto;

// What a code box lets the user type, shared by every register page. The limits bind typing only: a text the
// program sets (one read from the API) is kept whole (see TCampoTexto).

// At most AMaximo characters; letters go in upper case as they are typed, the cursor kept where it was.
void MaiusculasAoDigitar(TCampoTexto *ACampo, int AMaximo);
// At most AMaximo characters, digits only (with ABrancos, also the blanks a paste may bring: the page's rules
// decide what is saved).
void SomenteDigitosAoDigitar(TCampoTexto *ACampo, int AMaximo, bool ABrancos = false);
// At most AMaximo digits, '0' to '9'; whatever else is typed or pasted (a hyphen, a dot, a blank) is left out
// rather than refused, so a postal code pasted as "01310-100" goes in as its digits. A paste whose digits
// pass the limit is cut and told, as in any field.
void DigitosAoDigitar(TCampoTexto *ACampo, int AMaximo);
