#pragma once

#include "framework/base/excecoes.h"
#include "framework/session/acesso_remoto_base.h"

#include <QString>

#include <memory>

// What the server made of an uploaded NF-e: the pending entry it created, the invoice's access key, the
// invoice's lines and how many of them it recognised as products of ours.
struct TCompraNFeResultadoImportacao
{
    qint64 IdEntrada = 0;
    QString ChaveAcesso;
    int ItensDaNota = 0;
    int ItensReconhecidos = 0;
};

// The invoice's issuer, as the invoice names it, for registering a supplier the server does not know yet.
struct TCompraNFeEmitente
{
    QString CPFouCNPJ;
    QString RazaoSocial;
    QString NomeFantasia;
    QString InscricaoEstadual;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    int CodigoIbgeCidade = 0;
    QString NomeCidade;
    QString SiglaEstado;
    QString CEP;
    QString Telefone;
};

// The invoice's issuer is not a registered supplier: the screen offers to register it from Emitente().
class ECompraNFeFornecedorNaoCadastrado : public Exception
{
public:
    ECompraNFeFornecedorNaoCadastrado(const QString &AMensagem, const TCompraNFeEmitente &AEmitente);

    const TCompraNFeEmitente &Emitente() const { return FEmitente; }

private:
    TCompraNFeEmitente FEmitente;
};

// The upload of a supplier's NF-e XML ("/compras/entradas/importacoes-xml"): the server reads the invoice
// and creates a pending goods receipt at the stock location given. Nothing of the XML is read here.
class TCompraNFeAcessoRemoto final : public TAcessoRemotoBase
{
public:
    TCompraNFeAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Sends "id_local_estoque" and the file as "arquivo" (application/xml), read from the disk as it goes.
    // No regular file at the path: EHTTPErro "Arquivo não encontrado: " + path, code "ARQUIVO", status 0,
    // and nothing is sent. The answer's body must be a JSON object whatever its status ("RESPOSTA_INVALIDA");
    // 201 is the result, "COMPRA_NFE_FORNECEDOR_AUSENTE" the supplier exception, any other status the
    // server's code and message ("A API respondeu com HTTP <status>." when it sends none).
    TCompraNFeResultadoImportacao Importar(const QString &ACaminhoArquivo, int AIdLocalEstoque) const;
};

// The reader of an import's answer, whatever its status: 201 is the entry made; any other status raises
// ECompraNFeFornecedorNaoCadastrado for an unknown supplier, else the server's error.
TCompraNFeResultadoImportacao LerCompraNFeImportacaoDaResposta(const THTTPResposta &AResposta);
