#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "purchasing-stock/compra_pedido_regras.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// What the purchase document pages (purchase order, goods receipt) build alike on the document kit: the
// supplier lookup over the page's route; the lines section (a grid of TItem) and "Pagamento" (a grid of
// TParcela, the terms and "Gerar parcelas"), each with its buttons and its child list bound to the page's
// dialog; the charges (freight, insurance, other) and the products' total on "Totais"; the history
// ("Auditoria") and the collapsible observation; the rulers of those sections; the footer actions whose state
// the page decides and the reversal with a reason; the list row's selection words ("nº 12 · supplier"); and
// the refusal to edit a document its situation keeps as it is. TRegistro and TLinha carry, besides what the
// kit asks, the supplier's name (NomeFornecedor, on the row).
template<class TRegistro, class TLinha, class TItem, class TParcela>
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

    TSecaoLinhas *FSecaoItens = nullptr;
    QLabel *lblSecaoItensAjuda = nullptr;

    TSecaoLinhas *FSecaoPagamento = nullptr;
    QLabel *lblPrazos = nullptr;
    TCampoTexto *edtPrazos = nullptr;
    TBotao *btnGerarParcelas = nullptr;

    TSecaoEdicao FSecaoTotais;
    QLabel *lblFrete = nullptr;
    TCampoTexto *edtFrete = nullptr;
    QLabel *lblSeguro = nullptr;
    TCampoTexto *edtSeguro = nullptr;
    QLabel *lblOutrasDespesas = nullptr;
    TCampoTexto *edtOutrasDespesas = nullptr;
    QLabel *lblTotaisProdutos = nullptr;

    TSecaoEdicao FSecaoAuditoria;
    TCampoTextoLongo *memAuditoria = nullptr;

    TSecaoEdicao FSecaoObservacao;
    TCampoTextoLongo *memObservacao = nullptr;

    TBotao *btnEstornar = nullptr;

    // The typed terms into instalments over the document's total.
    virtual void btnGerarParcelasClick() = 0;
    // A charge typed.
    virtual void edtValorChange() = 0;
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
    // The lines section "SecaoItens" titled ATitulo, AAltura high: the grid of AColunas, the buttons that
    // add, change and remove ALinha ("item", "linha"; ASelecionada agrees with it: "selecionado"), and at its
    // foot the help line showing AAjuda. Answers the section's content; the grid fills
    // the body above the help unless the page places it elsewhere.
    TPainelSuperficie *CriarSecaoItensCompra(const QString &ATitulo, int AAltura,
                                             const QList<TColunaCadastro<TItem>> &AColunas,
                                             const QString &ALinha, const QString &ASelecionada,
                                             const QString &AAjuda)
    {
        const auto secao = this->CriarSecaoItensDocumento(ATitulo, AAltura, GradeDasColunas(AColunas), 0,
                                                          DicasBotoesLinhas(ALinha, ASelecionada),
                                                          "lblSecaoItensAjuda", AAjuda);
        FSecaoItens = secao.Linhas;
        lblSecaoItensAjuda = secao.Ajuda;
        return secao.Secao.Conteudo;
    }
    // "Pagamento", AAltura high: the instalments' grid of AColunas and its buttons. Answers the section's
    // content; the page places its fields and the grid.
    TPainelSuperficie *CriarSecaoPagamentoCompra(int AAltura,
                                                 const QList<TColunaCadastro<TParcela>> &AColunas)
    {
        const TSecaoEdicao secao =
            this->CriarSecaoEdicao(QStringLiteral("SecaoPagamento"), QStringLiteral("Pagamento"), AAltura);
        FSecaoPagamento = new TSecaoLinhas(
            secao, QStringLiteral("Pagamento"), GradeDasColunas(AColunas), 1,
            DicasBotoesLinhas(QStringLiteral("parcela"), QStringLiteral("selecionada")), this);
        return secao.Conteudo;
    }
    // On the instalments' first row: "Prazos em dias" at AX, ALargura wide, and "Gerar parcelas" at AXBotao,
    // ALarguraBotao wide.
    void CriarPrazos(TPainelSuperficie *AConteudo, int AX, int ALargura, int AXBotao, int ALarguraBotao)
    {
        lblPrazos = RotuloEm(AConteudo, "lblPrazos", QStringLiteral("Prazos em dias"), AX, 8, ALargura);
        edtPrazos = NomeadoEm(new TCampoTexto(AConteudo), "edtPrazos", AX, 32, ALargura);
        edtPrazos->setPlaceholderText(QStringLiteral("30/60/90"));
        btnGerarParcelas = NomeadoEm(new TBotao(AConteudo), "btnGerarParcelas", AXBotao, 32, ALarguraBotao);
        btnGerarParcelas->setText(QStringLiteral("Gerar parcelas"));
        QObject::connect(btnGerarParcelas, &TBotao::clicked, this, [this] { btnGerarParcelasClick(); });
    }

    // A child list of the purchase pages: AColunas, the main column AColunaPrincipal, the summary counting
    // AContagem ("item(ns)": "0 item(ns)", "1 item(ns)", "%d item(ns)"), ASemSelecao and APerguntaRemocao
    // (empty: a line goes without a question); a refusal is an invalid operation; editable while the
    // document is edited and not read-only.
    template<class T>
    TDefinicaoGradeFilhos<T> DefinicaoLinhasCompra(const QList<TColunaCadastro<T>> &AColunas,
                                                   int AColunaPrincipal, const QString &AContagem,
                                                   const QString &ASemSelecao,
                                                   const QString &APerguntaRemocao)
    {
        TDefinicaoGradeFilhos<T> definicao;
        definicao.Colunas = AColunas;
        definicao.ColunaPrincipal = AColunaPrincipal;
        definicao.Textos.ResumoNenhum = QStringLiteral("0 ") + AContagem;
        definicao.Textos.ResumoUm = QStringLiteral("1 ") + AContagem;
        definicao.Textos.ResumoVarios = QStringLiteral("%d ") + AContagem;
        definicao.Textos.SemSelecao = ASemSelecao;
        definicao.Textos.PerguntaRemocao = APerguntaRemocao;
        definicao.Recusa = TRecusaListaFilhos::OperacaoInvalida;
        definicao.Editavel = [this] { return Editando() && !this->SomenteLeitura(); };
        return definicao;
    }
    // The lines and the instalments bound to their sections (each line's state is the document's); a
    // selection refreshes the section's summary unless the definition says otherwise.
    void LigarItens(TDefinicaoGradeFilhos<TItem> ADefinicao)
    {
        if (!ADefinicao.AoSelecionar)
            ADefinicao.AoSelecionar = [this](int) { FSecaoItens->AtualizarResumo(FGradeItens->Resumo()); };
        FGradeItens = std::make_unique<TGradeFilhos<TItem>>(
            FSecaoItens, TEstadosFilho<TItem>::SemEstadoProprio(), std::move(ADefinicao));
    }
    void LigarParcelas(TDefinicaoGradeFilhos<TParcela> ADefinicao)
    {
        ADefinicao.AoSelecionar = [this](int) { FSecaoPagamento->AtualizarResumo(FGradeParcelas->Resumo()); };
        FGradeParcelas = std::make_unique<TGradeFilhos<TParcela>>(
            FSecaoPagamento, TEstadosFilho<TParcela>::SemEstadoProprio(), std::move(ADefinicao));
    }
    // Once the page is laid out: both sections' look (the instalments collapsed) and their first fill.
    void MontarSecoesLinhas()
    {
        FSecaoItens->Montar(false);
        FGradeItens->AplicarVisual();
        FGradeItens->Atualizar();
        FSecaoPagamento->Montar(true);
        FGradeParcelas->AplicarVisual();
        FGradeParcelas->Atualizar();
    }
    void AtualizarResumosLinhas()
    {
        FSecaoItens->AtualizarResumo(FGradeItens->Resumo());
        FSecaoPagamento->AtualizarResumo(FGradeParcelas->Resumo());
    }

    // "Totais", AAltura high; answers its content, where the page places its fields on the ruler.
    TPainelSuperficie *CriarSecaoTotaisCompra(int AAltura)
    {
        FSecaoTotais =
            this->CriarSecaoEdicao(QStringLiteral("SecaoTotais"), QStringLiteral("Totais"), AAltura);
        return FSecaoTotais.Conteudo;
    }
    // An amount typed on the totals: its caption ATexto ("ANomeRotulo") at APosicao over the field "ANome",
    // three columns wide and aligned right.
    static TCampoTexto *CriarCampoValor(TPainelSuperficie *AConteudo, QLabel *&ARotulo,
                                        const char *ANomeRotulo, const char *ANome, const QString &ATexto,
                                        QPoint APosicao)
    {
        ARotulo = RotuloEm(AConteudo, ANomeRotulo, ATexto, APosicao.x(), APosicao.y(), 182);
        auto *campo = NomeadoEm(new TCampoTexto(AConteudo), ANome, APosicao.x(), APosicao.y() + 24, 182);
        campo->setAlignment(Qt::AlignRight);
        return campo;
    }
    // Freight, insurance and other charges at their places; each change goes to edtValorChange.
    void CriarEncargos(TPainelSuperficie *AConteudo, QPoint AFrete, QPoint ASeguro, QPoint AOutrasDespesas)
    {
        edtFrete =
            CriarCampoValor(AConteudo, lblFrete, "lblFrete", "edtFrete", QStringLiteral("Frete"), AFrete);
        edtSeguro = CriarCampoValor(AConteudo, lblSeguro, "lblSeguro", "edtSeguro", QStringLiteral("Seguro"),
                                    ASeguro);
        edtOutrasDespesas =
            CriarCampoValor(AConteudo, lblOutrasDespesas, "lblOutrasDespesas", "edtOutrasDespesas",
                            QStringLiteral("Outras despesas"), AOutrasDespesas);
        for (TCampoTexto *campo : {edtFrete, edtSeguro, edtOutrasDespesas})
            QObject::connect(campo, &QLineEdit::textChanged, this, [this] { edtValorChange(); });
    }
    // "Produtos: 0,00" at AX, AY, four columns wide.
    void CriarTotalProdutos(TPainelSuperficie *AConteudo, int AX, int AY)
    {
        lblTotaisProdutos =
            Nomeado(new QLabel(QStringLiteral("Produtos: 0,00"), AConteudo), "lblTotaisProdutos");
        lblTotaisProdutos->setGeometry(AX, AY, 251, 36);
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
        FSecaoObservacaoRecolhivel->AtualizarResumo(memObservacao->EmBranco() ? FResumoObservacaoVazia
                                                                              : FResumoObservacaoPreenchida);
    }

    // The rulers of the filters, the data section, the instalments (their grid aside: it fills the width by
    // itself) and the totals; the observation made collapsible.
    void MontarSecoesCompra()
    {
        CriarRegua(this->PainelFiltros());
        CriarRegua(FSecaoDados.Conteudo);
        CriarReguaIgnorando(FSecaoPagamento->Secao().Conteudo, {FSecaoPagamento->Grade()});
        CriarRegua(FSecaoTotais.Conteudo);
        FSecaoObservacaoRecolhivel =
            TornarSecaoRecolhivel(FSecaoObservacao, FResumoObservacao, nullptr, true);
        AtualizarResumoObservacao();
    }

    // A footer action ANome captioned ALegenda whose state is the page's EstadoBotao(ABotao), run by
    // AExecutar.
    TBotao *DeclararAcaoCompra(const char *ANome, const QString &ALegenda, int ABotao,
                               std::function<void()> AExecutar, bool APerigo = false)
    {
        TAcaoDocumento acao{ANome, ALegenda, QString(), {}, {}, QString(), std::move(AExecutar)};
        acao.Estado = [this, ABotao] { return EstadoBotao(ABotao); };
        acao.Perigo = APerigo;
        return this->DeclararAcao(acao);
    }
    // The life-cycle state of the footer's button ABotao for the document shown (see EstadoCiclo).
    virtual TEstadoAcaoDocumento EstadoBotao(int ABotao) const = 0;
    // The state the page's cycle rules answer for a button (any type with Visivel, Habilitado, Legenda,
    // Dica).
    template<class TBotaoCiclo>
    static TEstadoAcaoDocumento EstadoCiclo(const TBotaoCiclo &ABotao)
    {
        return {ABotao.Visivel, ABotao.Habilitado, ABotao.Legenda, ABotao.Dica};
    }
    // The document shown when the footer's button ABotao may act on it now (enabled, nothing running).
    const TRegistro *DocumentoParaAcao(int ABotao) const
    {
        const TRegistro *mostrado = this->RegistroMostrado();
        if (!mostrado || !EstadoBotao(ABotao).Habilitada || this->Processando())
            return nullptr;
        return mostrado;
    }
    // "Estornar" (the button ABotao): the reason asked in a box titled ATitulo (Cancelar sends nothing, a
    // blank one is refused with ASemMotivo before any request), then AEstornar with the document and the
    // reason, through the kit's action.
    void EstornarComMotivo(int ABotao, const QString &ATitulo, const QString &ASemMotivo,
                           const std::function<TRegistro(const TRegistro &, const QString &)> &AEstornar)
    {
        if (!DocumentoParaAcao(ABotao))
            return;
        QString motivo;
        if (!PedirTexto(this, ATitulo, QStringLiteral("Informe o motivo do estorno:"), motivo))
            return;
        motivo = ExigirMotivo(motivo, ASemMotivo);
        this->ExecutarAcaoDocumento(
            btnEstornar, QString(),
            [&AEstornar, &motivo](const TRegistro &ADocumento) { return AEstornar(ADocumento, motivo); },
            QString());
    }

    // Editing is refused, before anything is read, unless the document shown is in ASituacaoEditavel.
    void ExigirSituacaoEditavel(const QString &ASituacaoEditavel) const
    {
        const std::optional<TRegistro> &atual = this->RegistroAtual();
        if (!atual || !MesmoTextoASCII(atual->Situacao, ASituacaoEditavel))
            throw EInvalidOperation(this->TextosDocumento().SomenteConsulta);
    }
    void RecusarEdicao() override { MostrarAviso(this, this->TextosDocumento().SomenteConsulta); }

    QString DescricaoLinha(const TLinha &ALinha) const override
    {
        return Formatar(QStringLiteral("nº %d · %s"), ALinha.Numero, ALinha.NomeFornecedor);
    }

    std::unique_ptr<TGradeFilhos<TItem>> FGradeItens;
    std::unique_ptr<TGradeFilhos<TParcela>> FGradeParcelas;

private:
    // "Adicionar item", "Alterar item selecionado", "Remover item selecionado".
    static QStringList DicasBotoesLinhas(const QString &ALinha, const QString &ASelecionada)
    {
        const QString linhaSelecionada = ALinha + QLatin1Char(' ') + ASelecionada;
        return {QStringLiteral("Adicionar ") + ALinha, QStringLiteral("Alterar ") + linhaSelecionada,
                QStringLiteral("Remover ") + linhaSelecionada};
    }

    std::shared_ptr<IFontePesquisa> FFornecedorFonte;
    std::unique_ptr<TSecaoRecolhivel> FSecaoObservacaoRecolhivel;
    QLabel *FResumoObservacao = nullptr;
    QString FResumoObservacaoVazia;
    QString FResumoObservacaoPreenchida;
};
