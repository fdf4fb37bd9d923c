#pragma once

#include "people/person/pessoa_papel_acesso_remoto.h"

// Clients ("/clientes"), with their commercial data: a price table and the payment conditions released to
// them. The data set by DefinirComercial goes with the next write only; the current data reflect the last
// answer that carried a client.
class TClienteAcessoRemoto final : public TPessoaPapelAcessoRemoto
{
public:
    TClienteAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Every condition id must be at least 1, else "As condições liberadas devem possuir códigos válidos." and
    // nothing is stored. A price table of 0 or less travels as null.
    void DefinirComercial(int AIdTabelaPreco, const QList<int> &AIdsCondicoes);

    int IdTabelaPrecoAtual() const { return FIdTabelaPrecoAtual; }
    const QString &DescricaoTabelaPrecoAtual() const { return FDescricaoTabelaPrecoAtual; }
    const QList<TClienteCondicaoLiberada> &CondicoesAtuais() const { return FCondicoesAtuais; }

protected:
    TComplementoPessoa Complemento() override;
    void DescartarPendentes() override;

private:
    void LerComercial(const THTTPResposta &AResposta, const TJSONValor &ACorpo);

    bool FComercialInformado = false;
    int FIdTabelaPreco = 0;
    QList<int> FIdsCondicoes;
    int FIdTabelaPrecoAtual = 0;
    QString FDescricaoTabelaPrecoAtual;
    QList<TClienteCondicaoLiberada> FCondicoesAtuais;
};
