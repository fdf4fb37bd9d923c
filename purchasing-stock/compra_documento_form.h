#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_recolhivel.h"
#include "people/person/pessoa_fonte_pesquisa.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

#include <memory>
#include <utility>

// What the purchase document pages (purchase order, goods receipt) build alike on the document kit: the
// supplier lookup over the page's route, the history ("Auditoria") and the
// collapsible observation sections, the rulers of the sections every purchase page has, the list row's
// selection words ("nº 12 · supplier"), and the refusal to edit a document its situation keeps as it is.
// TRegistro and TLinha carry, besides what the kit asks, the supplier's name (NomeFornecedor, on the row).
template<class TRegistro, class TLinha>
class TfrmDocumentoCompra : public TfrmDocumento<TRegistro, TLinha>
{
public:
    // ARotaFornecedores: the page's supplier options ("/compras/pedidos/opcoes-fornecedores").
    TfrmDocumentoCompra(QWidget *AOwner, THTTP *AHTTP,
                        const std::shared_ptr<ISessaoContextoAutenticado> &AContexto,
                        const QString &ARotaFornecedores)
        : TfrmDocumento<TRegistro, TLinha>(AOwner)
        , FFornecedorFonte(std::make_shared<TPessoaFontePesquisa>(AHTTP, AContexto, ARotaFornecedores, true))
    {}

    TSecaoEdicao FSecaoDados;
    QLabel *lblFornecedor = nullptr;
    TPesquisaFrame *fraFornecedor = nullptr;

    TSecaoEdicao FSecaoAuditoria;
    TCampoTextoLongo *memAuditoria = nullptr;

    TSecaoEdicao FSecaoObservacao;
    TCampoTextoLongo *memObservacao = nullptr;

    void memObservacaoChange() { AtualizarResumoObservacao(); }

protected:
    bool Editando() const { return this->EstadoCrud() == ecIncluindo || this->EstadoCrud() == ecEditando; }

    // "Fornecedor" and its lookup in the data section's content AConteudo, at AX on the first row, 594 wide
    // (nine columns of the ruler).
    void CriarFornecedor(TPainelSuperficie *AConteudo, int AX)
    {
        lblFornecedor = RotuloEm(AConteudo, "lblFornecedor", QStringLiteral("Fornecedor"), AX, 8, 594);
        fraFornecedor = NomeadoEm(new TPesquisaFrame(AConteudo), "fraFornecedor", AX, 32, 594);
        fraFornecedor->Configurar(
            FFornecedorFonte, CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar fornecedores"),
                                                              QStringLiteral("Fornecedor"), 1100, 620, 50));
    }
    // "Auditoria": its whole body the read-only history.
    void CriarSecaoAuditoria()
    {
        FSecaoAuditoria =
            this->CriarSecaoEdicao(QStringLiteral("SecaoAuditoria"), QStringLiteral("Auditoria"), 112);
        memAuditoria = this->CriarMemoAuditoria(FSecaoAuditoria);
    }
    // "Observação", at most ALimite characters typed; once collapsible (AoCriar) its summary reads AVazia or
    // APreenchida.
    void CriarSecaoObservacao(int ALimite, const QString &AVazia, const QString &APreenchida)
    {
        FSecaoObservacao =
            this->CriarSecaoEdicao(QStringLiteral("SecaoObservacao"), QStringLiteral("Observação"), 120);
        memObservacao = this->CriarMemoObservacao(FSecaoObservacao, ALimite);
        FResumoObservacaoVazia = AVazia;
        FResumoObservacaoPreenchida = APreenchida;
        QObject::connect(memObservacao, &QPlainTextEdit::textChanged, this,
                         [this] { memObservacaoChange(); });
    }
    void AtualizarResumoObservacao()
    {
        if (!FSecaoObservacaoRecolhivel)
            return;
        FSecaoObservacaoRecolhivel->AtualizarResumo(Trim(memObservacao->toPlainText()).isEmpty()
                                                        ? FResumoObservacaoVazia
                                                        : FResumoObservacaoPreenchida);
    }

    // The rulers of the filters, the data section and APagamento (its grid aside: it fills the width by
    // itself) and ATotais; the observation made collapsible.
    void MontarSecoesCompra(QWidget *APagamento, QWidget *AGradePagamento, QWidget *ATotais)
    {
        CriarRegua(this->PainelFiltros());
        CriarRegua(FSecaoDados.Conteudo);
        CriarReguaIgnorando(APagamento, {AGradePagamento});
        CriarRegua(ATotais);
        FSecaoObservacaoRecolhivel =
            TornarSecaoRecolhivel(FSecaoObservacao, FResumoObservacao, nullptr, true);
        AtualizarResumoObservacao();
    }

    // Editing is refused, before anything is read, unless the document shown is in ASituacaoEditavel.
    void ExigirSituacaoEditavel(const QString &ASituacaoEditavel) const
    {
        const std::optional<TRegistro> &atual = this->RegistroAtual();
        if (!atual || !MesmoTextoASCII(atual->Situacao, ASituacaoEditavel))
            throw EInvalidOperation(this->TextosDocumento().SomenteConsulta);
    }
    void RecusarEdicao() override { MostrarAviso(this, this->TextosDocumento().SomenteConsulta); }

    QString TextoSelecao(int ALinha) const override
    {
        const TLinha &linha = this->Registros().at(ALinha);
        return Formatar(QStringLiteral("Selecionado: nº %d · %s"), linha.Numero, linha.NomeFornecedor);
    }
    QString DescricaoLinha(const TLinha &ALinha) const override
    {
        return Formatar(QStringLiteral("nº %d · %s"), ALinha.Numero, ALinha.NomeFornecedor);
    }

private:
    std::shared_ptr<IFontePesquisa> FFornecedorFonte;
    std::unique_ptr<TSecaoRecolhivel> FSecaoObservacaoRecolhivel;
    QLabel *FResumoObservacao = nullptr;
    QString FResumoObservacaoVazia;
    QString FResumoObservacaoPreenchida;
};
