#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QString>

// Where the client asks the download server for the manifest of its product, channel and architecture.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoConsultaErro, Exception);

// The origin both update transfers use unless told otherwise.
QString EnderecoPadraoAtualizacoes();

struct TAtualizacaoManifestoConsultaConfiguracao
{
    QString EnderecoBase; // origin of the download server, without a trailing "/"
    TAtualizacaoModalidade Modalidade = TAtualizacaoModalidade::amSemAssinatura;
    int ConexaoTimeoutMs = 0;
    int RespostaTimeoutMs = 0;
    int TotalTimeoutMs = 0;

    // Removes the trailing "/" characters of the address and checks the result.
    static TAtualizacaoManifestoConsultaConfiguracao Create(const QString &AEnderecoBase,
                                                            int AConexaoTimeoutMs, int ARespostaTimeoutMs,
                                                            int ATotalTimeoutMs,
                                                            TAtualizacaoModalidade AModalidade);
    // Raises EAtualizacaoManifestoConsultaErro with the first rule the values break.
    void Conferir() const;
};

// <base>/manifestos/v1/<product>/<channel>/windows/<architecture>/manifesto.json (or manifesto.p7 when
// signed).
QString MontarEnderecoManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                                const QString &AProduto, TAtualizacaoCanal ACanal,
                                TAtualizacaoArquitetura AArquitetura);
