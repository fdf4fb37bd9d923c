#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QString>

QUELVORA_DECLARAR_EXCECAO(EPlataformaCadastroProtecao, Exception);

// Protection of the stored registration requests for the current user, bound to a scope (the central origin,
// and the request for a request file), and the continuation credentials. Inputs of 1 to 16384 bytes.
QByteArray ProtegerCadastro(const QByteArray &AConteudo, const QString &AEscopo);
QByteArray RecuperarCadastro(const QByteArray &AConteudo, const QString &AEscopo);
QString GerarCredencialCadastro();
