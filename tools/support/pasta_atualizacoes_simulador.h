#pragma once

// The folder the API simulator writes for its download server ("--pasta-atualizacoes="), and the client's
// demonstration build reads: the HTTPS origin on one line, and the certificate authority (PEM) that signed
// the server's certificate. One definition for both sides.
inline constexpr char CArquivoOrigemAtualizacoes[] = "origem.txt";
inline constexpr char CArquivoAutoridadeAtualizacoes[] = "autoridade.pem";
