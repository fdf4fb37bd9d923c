#pragma once

#include <QString>

// Input rules of the company registration. They answer true or false and never raise: the form shows its own
// message next to the field that fails.

// --- Desktop.Plataforma.Cadastro.ValidacaoEntrada: the registration form ---

// Trimmed: 1 to 160 characters, none a control character (below U+0020, or DEL).
bool EhNomeCadastroValido(const QString &ATexto);
// The e-mail rule of EhEmailValido (Dominio.Email).
bool EhEmailCadastroValido(const QString &ATexto);
// Exactly six ASCII digits, untrimmed: the code is pasted from the message and a stray blank means a
// wrong copy.
bool EhCodigoConfirmacaoValido(const QString &ATexto);
// Blank (the company may register without one), or a valid CNPJ.
bool EhCNPJOpcionalValido(const QString &ATexto);

// --- Dominio.Seguranca.Administrador: the first administrator's credentials ---

// Trimmed: 1 to 50 characters.
bool EhLoginAdministradorValido(const QString &ATexto);
// 12 to 128 characters, untrimmed: every character of a password counts, blanks included.
bool EhSenhaAdministradorValida(const QString &ATexto);
