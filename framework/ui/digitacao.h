#pragma once

class TCampoTexto;

// What a code box lets the user type, shared by every register page. The limits bind typing only: a text the
// program sets (one read from the API) is kept whole (see TCampoTexto).

// At most AMaximo characters; letters go in upper case as they are typed, the cursor kept where it was.
void MaiusculasAoDigitar(TCampoTexto *ACampo, int AMaximo);
// At most AMaximo characters, digits only (with ABrancos, also the blanks a paste may bring: the page's rules
// decide what is saved).
void SomenteDigitosAoDigitar(TCampoTexto *ACampo, int AMaximo, bool ABrancos = false);
