#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QString>

// Who published a manifest or an installer: the PKCS #7 signature of a signed manifest and the Authenticode
// signature of an installer, each checked against the code-signing trust folder and the expected publisher
// (the organisation of the signer's certificate, compared without regard to case).

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoWindowsAssinaturaPKCS7Invalida, Exception);
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoWindowsAssinaturaAuthenticodeInvalida, Exception);

struct TAtualizacaoWindowsPKCS7Verificado
{
    QByteArray Conteudo; // the embedded content
    QString Publicador;
};

struct TAtualizacaoWindowsAuthenticodeVerificado
{
    QString Publicador;
};

// Largest signed manifest, and largest content embedded in it, in bytes.
inline constexpr qint64 CLimiteManifestoAssinado = 262144;
inline constexpr qint64 CLimiteConteudoAssinado = 65536;

// Not blank, no blanks at either end, at most 200 characters.
bool EhPublicadorEsperadoValido(const QString &APublicador);
QString MensagemPublicadorEsperadoInvalido();

TAtualizacaoWindowsPKCS7Verificado VerificarPKCS7(const QByteArray &AAssinado,
                                                  const QString &APublicadorEsperado);
TAtualizacaoWindowsAuthenticodeVerificado VerificarAssinaturaAuthenticode(const QString &ACaminho,
                                                                          const QString &APublicadorEsperado);
