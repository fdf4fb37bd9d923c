#pragma once

#include "framework/http/resposta_api.h"
#include "framework/session/acesso_remoto_cadastro.h"
#include "framework/session/acesso_remoto_paginado.h"

#include <QString>

#include <functional>
#include <memory>

// What tells one document family's client from another: the register's definition (route, the document's
// reader and writer, the invalid-answer message, the id member that what a write answers must carry with its
// "versao", and in Lista the list's messages and how strictly its envelope is read) and the reader of one row
// of its list. Every member is given: a family's client passes it whole to its base.
template<class T, class TGravacao, class TLinha>
struct TDefinicaoAcessoRemotoDocumento : TDefinicaoAcessoRemotoCadastro<T, TGravacao>
{
    TDefinicaoAcessoRemotoDocumento(QString ARota, QString AMembroId, QString ADocumentoInvalido,
                                    TMensagensListaAPI ALista, TLeitorRegistroAPI<T> ALer,
                                    std::function<TJSONValor(const TGravacao &)> AEscrever,
                                    TLeitorRegistroAPI<TLinha> ALerLinha)
        : TDefinicaoAcessoRemotoCadastro<T, TGravacao>{std::move(ARota),
                                                       QString(),
                                                       std::move(ADocumentoInvalido),
                                                       std::move(ALista),
                                                       std::move(ALer),
                                                       std::move(AEscrever),
                                                       std::move(AMembroId)}
        , LerLinha(std::move(ALerLinha))
    {}

    TLeitorRegistroAPI<TLinha> LerLinha;
};

// A document family's client: the register's record calls (Obter, Criar (201), Atualizar, with what every
// write answers held to the stored id and version), the deletion at the version the user saw, and the pieces
// each family builds its own calls from: one page of its list with the family's filters, an action on one
// document ("route/id/acao") and the other writes under its route, all answered by a document read as a
// write's answer. Page numbers and sizes go as given: the server answers for them. A family's client derives
// from it, passes its definition and declares only its own calls (its list's filters, its actions, what its
// screens offer under the route).
template<class T, class TGravacao, class TLinha, class TPagina>
class TAcessoRemotoDocumento : public TAcessoRemotoRegistro<T, TGravacao>
{
public:
    using TDefinicao = TDefinicaoAcessoRemotoDocumento<T, TGravacao, TLinha>;

    // DELETE "route/id?versao=n" (204), a version of 0 sent as such; the answer's body is not read.
    void Excluir(qint64 AId, qint64 AVersao) const
    {
        this->Requisitar(TVerboAPI::Delete,
                         this->CaminhoDoRegistro(AId) + QStringLiteral("?versao=") + QString::number(AVersao),
                         204);
    }

protected:
    TAcessoRemotoDocumento(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                           const TDefinicao &ADefinicao)
        : TAcessoRemotoRegistro<T, TGravacao>(AHTTP, std::move(AContexto), ADefinicao)
        , FLerLinha(ADefinicao.LerLinha)
    {}

    const QString &Rota() const { return this->Definicao().Rota; }

    // One page of the list: "route?pagina=P&tamanho_pagina=S" and the family's filters in their order, each
    // row through the definition's LerLinha, the envelope as strictly as the definition's Lista says.
    TPagina ListarPagina(int APagina, int ATamanhoPagina, const TFiltrosLista &AFiltros) const
    {
        return this
            ->template RequisitarPagina<TLinha>(CaminhoDaPagina(Rota(), APagina, ATamanhoPagina, AFiltros),
                                                this->Definicao().Lista, FLerLinha)
            .template Como<TPagina>();
    }

    // POST "route/id/AAcao" with ACorpo, answered (AStatus) by the document as a write answers it.
    T Acao(qint64 AId, const QString &AAcao, const QString &ACorpo, int AStatus = 200) const
    {
        return this->LerRegistro(TVerboAPI::Post, this->CaminhoDoRegistro(AId) + QLatin1Char('/') + AAcao,
                                 AStatus, ACorpo);
    }
    // The same at the version the user saw: {"versao":n}, with "motivo" after it only when AMotivo is not
    // empty.
    T AcaoNaVersao(qint64 AId, const QString &AAcao, qint64 AVersao, const QString &AMotivo = QString()) const
    {
        return Acao(AId, AAcao, CorpoAcaoVersaoJSON(AVersao, AMotivo));
    }

private:
    TLeitorRegistroAPI<TLinha> FLerLinha;
};
