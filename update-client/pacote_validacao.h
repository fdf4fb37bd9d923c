#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

// Whether a downloaded installer is exactly the release the accepted manifest describes: its size, its
// SHA-256, its publisher's signature (signed modality only) and its version block and header.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoPacoteInvalido, Exception);

// What the installer must say about itself: the product name of its version block and, in the signed
// modality, the organisation that signed it.
struct TAtualizacaoPacoteIdentidade
{
    QString NomeProdutoWindows;
    QString PublicadorEsperado; // empty in the unsigned modality
    TAtualizacaoModalidade Modalidade = TAtualizacaoModalidade::amAssinada;

    // Stores the three and checks them; raises EAtualizacaoPacoteInvalido.
    static TAtualizacaoPacoteIdentidade Create(const QString &ANomeProdutoWindows,
                                               const QString &APublicadorEsperado,
                                               TAtualizacaoModalidade AModalidade);
};

struct TAtualizacaoPacoteValidado
{
    QString Caminho;
    qint64 TamanhoBytes = 0;
    QString Sha256;     // lower-case hexadecimal of the file
    QString Publicador; // empty in the unsigned modality
};

// The lower-case hexadecimal SHA-256 of a file, read in blocks; raises EAtualizacaoPacoteInvalido "O arquivo
// do instalador não foi encontrado." when it cannot be read.
QString Sha256DoArquivo(const QString &ACaminho);

TAtualizacaoPacoteValidado ValidarPacote(const TAtualizacaoManifesto &AManifesto,
                                         const TAtualizacaoPacoteIdentidade &AIdentidade,
                                         const QString &ACaminho);
