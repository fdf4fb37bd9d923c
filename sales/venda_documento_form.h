#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/secao_linhas.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "sales/regras_venda.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_exibicao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// What the sales document pages (sale, quote, order) build alike on the document kit: the data section's
// client, seller, price table and condition, the lines section (its grid of TItem edited in the page's line
// dialog, its buttons and help line, the line list's words and cell look), the shared header controller
// over the page's combos and totals, the totals card (with or without the header discount), the note beside
// the read-only history and the frame of that history, and the lines section's buttons.
template<class TRegistro, class TLinha, class TItem>
class TfrmDocumentoVenda : public TfrmDocumento<TRegistro, TLinha>
{
public:
    TfrmDocumentoVenda(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
        : TfrmDocumento<TRegistro, TLinha>(AOwner)
        , FHTTP(AHTTP)
        , FContextoSessao(std::move(AContexto))
    {}

    // The lines being edited or shown.
    const QList<TItem> &Itens() const { return FItens->Lista().Itens(); }
    TCabecalhoVenda *Cabecalho() const { return FCabecalho.get(); }

    // The lines section's buttons.
    void btnItemIncluirClick() { FItens->Adicionar(); }
    void btnItemAlterarClick() { FItens->Alterar(); }
    void btnItemExcluirClick() { FItens->Remover(); }

    QLabel *lblCliente = nullptr;
    TPesquisaFrame *fraCliente = nullptr;
    QLabel *lblVendedor = nullptr;
    TPesquisaFrame *fraVendedor = nullptr;
    QLabel *lblTabelaPreco = nullptr;
    TCampoLista *cmbTabelaPreco = nullptr;
    QLabel *lblCondicao = nullptr;
    TCampoLista *cmbCondicao = nullptr;

    TSecaoLinhas *FSecaoItens = nullptr;

    TSecaoEdicao FSecaoTotais;
    QLabel *lblSubtotalCaption = nullptr;
    QLabel *lblSubtotal = nullptr;
    QLabel *lblDescontoPercentual = nullptr;
    TCampoTexto *edtDescontoPercentual = nullptr;
    QLabel *lblDescontoValor = nullptr;
    TCampoTexto *edtDescontoValor = nullptr;
    QLabel *lblAjudaDesconto = nullptr;
    TPainelSuperficie *pnlTotal = nullptr;
    QLabel *lblTotalCaption = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblAvisoDesconto = nullptr;

    TSecaoEdicao FSecaoObservacao;
    TCampoTextoLongo *memObservacao = nullptr;
    TCampoTextoLongo *memAuditoria = nullptr;

protected:
    // The data section's lower rows on its ruler (six columns each): the client and seller lookups over
    // ACliente and AVendedor, then the price table and the condition. AAoTrocarCliente runs whenever the
    // client lookup changes.
    void CriarPessoasEPrecos(TPainelSuperficie *ASecao, std::shared_ptr<IFontePesquisa> ACliente,
                             std::shared_ptr<IFontePesquisa> AVendedor,
                             std::function<void()> AAoTrocarCliente)
    {
        TPainelSuperficie *c = ASecao;
        lblCliente = RotuloEm(c, "lblCliente", QStringLiteral("Cliente"), 24, 76, 388);
        fraCliente = NomeadoEm(new TPesquisaFrame(c), "fraCliente", 24, 100, 388);
        lblVendedor = RotuloEm(c, "lblVendedor", QStringLiteral("Vendedor"), 436, 76, 388);
        fraVendedor = NomeadoEm(new TPesquisaFrame(c), "fraVendedor", 436, 100, 388);
        lblTabelaPreco = RotuloEm(c, "lblTabelaPreco", QStringLiteral("Tabela de preço"), 24, 144, 388);
        cmbTabelaPreco = NomeadoEm(new TCampoLista(c), "cmbTabelaPreco", 24, 168, 388);
        lblCondicao = RotuloEm(c, "lblCondicao", QStringLiteral("Condição de pagamento"), 436, 144, 388);
        cmbCondicao = NomeadoEm(new TCampoLista(c), "cmbCondicao", 436, 168, 388);
        fraCliente->Configurar(std::move(ACliente),
                               CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar clientes"),
                                                               QStringLiteral("Cliente"), 1100, 600, 50));
        fraVendedor->Configurar(std::move(AVendedor),
                                CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar vendedores"),
                                                                QStringLiteral("Vendedor"), 1100, 600, 50));
        QObject::connect(fraCliente, &TPesquisaFrame::OnChange, this, std::move(AAoTrocarCliente));
    }

    bool Editando() const { return this->EstadoCrud() == ecIncluindo || this->EstadoCrud() == ecEditando; }

    // The document the card shows (an empty one while none is).
    virtual const TRegistro &DocumentoMostrado() const = 0;
    // Whether the shown document's header stays as another document left it (a sale made from an order).
    virtual bool CabecalhoFixo() const { return false; }

    // A new document: the header controller's defaults read under the busy state, its editors opened, the
    // focus on the first field.
    void PrepararNovo() override
    {
        TfrmDocumento<TRegistro, TLinha>::PrepararNovo();
        {
            const typename TfrmDocumento<TRegistro, TLinha>::TProcessamento processamento(*this);
            FCabecalho->PrepararNovo();
        }
        FCabecalho->AplicarSomenteLeitura(this->SomenteLeitura(), false);
        this->FocarCampoInicial();
    }
    // The stored document edited: the header controller over its stored header (repriced unless the header
    // is fixed), its editors opened, the focus on the first field.
    void PrepararEdicao() override
    {
        TfrmDocumento<TRegistro, TLinha>::PrepararEdicao();
        {
            const typename TfrmDocumento<TRegistro, TLinha>::TProcessamento processamento(*this);
            FCabecalho->PrepararEdicao(CabecalhoGuardadoVenda(DocumentoMostrado()), !CabecalhoFixo());
        }
        FCabecalho->AplicarSomenteLeitura(this->SomenteLeitura(), CabecalhoFixo());
        this->FocarCampoInicial();
    }

    // Whether a line is past its product's discount limit without a line dialog having judged it so:
    // repriced into another table (the table changed, or the context imposed one as a stored document
    // entered edit). A line still as stored (its prices and limit unchanged) was judged when written.
    bool HaLinhaAcimaDoLimiteNaoAutorizada() const
    {
        const std::optional<TRegistro> &guardado = this->RegistroAtual();
        const auto comoGuardada = [&](const TItem &AItem) {
            if (!guardado || this->EstadoCrud() != ecEditando || AItem.Id <= 0)
                return false;
            return std::any_of(guardado->Itens.cbegin(), guardado->Itens.cend(), [&](const TItem &AAntes) {
                return AAntes.Id == AItem.Id && AAntes.PrecoTabela == AItem.PrecoTabela &&
                       AAntes.PrecoVendido == AItem.PrecoVendido &&
                       AAntes.DescontoMaximo == AItem.DescontoMaximo;
            });
        };
        return std::any_of(Itens().cbegin(), Itens().cend(), [&](const TItem &AItem) {
            return LinhaPassaDoLimite(LinhaCabecalhoVenda(AItem).Valores) && !comoGuardada(AItem);
        });
    }

    // What the line dialog asks of such a line, asked of the document: a person without the right is refused
    // at the lines; one with it is asked, since saving records the authorisation.
    void ConfigurarValidacao() override
    {
        TfrmDocumento<TRegistro, TLinha>::ConfigurarValidacao();
        this->Validacao()->Regra(
            FSecaoItens->Grade(),
            QStringLiteral("Há item com desconto acima do limite do produto, e você não "
                           "tem permissão para autorizar. Abra o item e reveja o preço."),
            [this] {
                return FCabecalho->Contexto().PodeDarDescontoAcimaDoLimite ||
                       !HaLinhaAcimaDoLimiteNaoAutorizada();
            });
    }

    bool ConfirmarGravacao() override
    {
        if (!FCabecalho->Contexto().PodeDarDescontoAcimaDoLimite || !HaLinhaAcimaDoLimiteNaoAutorizada())
            return true;
        return Confirmar(
            this,
            QStringLiteral("Há item com desconto acima do limite do produto. Ao gravar, o documento "
                           "registra que você autorizou.\r\n\r\nGravar assim?"),
            false);
    }

    // The header discount's save rules where the company discounts the document's total (sale and quote, each
    // with its own words for a negative discount): a field whose text does not read is refused with its mark,
    // never saved as no discount; then the discount is neither negative nor above the subtotal.
    void RegrasDescontoNoTotal(const QString &ANegativo)
    {
        const auto noTotal = [this] { return FCabecalho->DescontoNoTotal(); };
        this->Validacao()
            ->Regra(edtDescontoPercentual, QStringLiteral("Informe um percentual de desconto válido."),
                    [this] { return FCabecalho->DescontoPercentualLegivel(); })
            .Quando(noTotal);
        this->Validacao()
            ->Regra(edtDescontoValor, QStringLiteral("Informe um valor de desconto válido."),
                    [this] { return FCabecalho->DescontoValorLegivel(); })
            .Quando(noTotal);
        this->Validacao()
            ->Regra(edtDescontoValor, ANegativo, [this] { return !FCabecalho->DescontoValor().EhNegativo(); })
            .Quando(noTotal);
        this->Validacao()
            ->Regra(edtDescontoValor, QStringLiteral("O desconto não pode passar do subtotal dos produtos."),
                    [this] { return FCabecalho->DescontoValor() <= FCabecalho->Subtotal(); })
            .Quando(noTotal);
    }

    // The lines section "SecaoItens" titled ATitulo, AAltura high: the grid of AColunas (the line total in
    // column ATotal) with the add, change and remove buttons, and under it the help line named ANomeAjuda
    // (answered in AAjuda). A line is added and changed through AEditar while the document is edited; each
    // change of the lines, but those the page makes while filling its editors, goes to the header controller.
    void CriarSecaoLinhasItens(const QString &ATitulo, int AAltura,
                               const QList<TColunaCadastro<TItem>> &AColunas, int ATotal,
                               const QString &ASemSelecao, const char *ANomeAjuda, QLabel *&AAjuda,
                               std::function<bool(TItem &, bool)> AEditar)
    {
        const TSecaoEdicao secao = this->CriarSecaoEdicao(QStringLiteral("SecaoItens"), ATitulo, AAltura);
        FSecaoItens =
            new TSecaoLinhas(secao, QStringLiteral("Itens"), GradeDasColunas(AColunas), 2,
                             {QStringLiteral("Adicionar item"), QStringLiteral("Alterar item selecionado"),
                              QStringLiteral("Remover item selecionado")},
                             this);
        FSecaoItens->Grade()->setGeometry(24, 8, 800, AAltura - 48);
        AAjuda = this->CriarTextoAjuda(secao.Conteudo, ANomeAjuda, QString());
        AAjuda->setGeometry(24, AAltura - 34, 800, 24);
        FAjudaItens = AAjuda;
        this->EstenderSecaoALarguraDaPagina(secao);
        TDefinicaoGradeFilhos<TItem> definicao = DefinicaoItens(AColunas, ATotal, ASemSelecao);
        definicao.Editavel = [this] { return Editando() && !this->SomenteLeitura(); };
        definicao.Editar = std::move(AEditar);
        definicao.AoSelecionar = [this](int) { AtualizarResumoItens(); };
        definicao.AoAlterar = [this] {
            if (!FPreenchendo)
                FCabecalho->LinhasAlteradas();
        };
        FItens = std::make_unique<TGradeFilhos<TItem>>(FSecaoItens, TEstadosFilho<TItem>::SemEstadoProprio(),
                                                       std::move(definicao));
    }
    // Once the page is laid out (AoFicarPronto): the lines section's look and its first fill.
    void MontarSecaoItens()
    {
        FSecaoItens->Montar(false);
        FItens->AplicarVisual();
        FItens->Atualizar();
    }
    // The help line ("%d item(ns).") and the section's summary.
    void AtualizarResumoItens()
    {
        FAjudaItens->setText(Formatar(QStringLiteral("%d item(ns)."), FItens->Lista().QuantidadeLinhas()));
        FSecaoItens->AtualizarResumo(FItens->Resumo());
    }

    // The header controller over ARota's context ("/vendas", "/vendas-orcamentos", "/vendas-pedidos"), the
    // page's channel (and external number) in AEditores, the price table, condition and totals of this
    // base, and the page's lines. AAposCarregarContexto runs after each context read (optional).
    void CriarCabecalhoVenda(TEditoresCabecalhoVenda AEditores, const QString &ARota,
                             const TTextosCabecalhoVenda &ATextos,
                             std::function<void()> AAposCarregarContexto = {})
    {
        AEditores.TabelaPreco = cmbTabelaPreco;
        AEditores.Condicao = cmbCondicao;
        AEditores.DescontoPercentual = edtDescontoPercentual;
        AEditores.DescontoValor = edtDescontoValor;
        AEditores.AjudaDesconto = lblAjudaDesconto;
        AEditores.Subtotal = lblSubtotal;
        AEditores.Total = lblTotal;
        AEditores.AvisoDesconto = lblAvisoDesconto;
        TLigacoesCabecalhoVenda ligacoes;
        ligacoes.Dono = this;
        ligacoes.IdCliente = [this] { return static_cast<int>(fraCliente->ItemSelecionado().Id); };
        ligacoes.Linhas = [this] { return LinhasCabecalhoVenda(Itens()); };
        ligacoes.SubstituirValoresLinhas = [this](const QList<TValoresLinhaVenda> &AValores) {
            QList<TItem> &itens = *FItens->Lista().ListaEditavel();
            for (qsizetype indice = 0; indice < itens.size() && indice < AValores.size(); ++indice)
                AplicarValoresLinhaVenda(itens[indice], AValores.at(indice));
            FItens->AtualizarMantendoSelecao();
        };
        ligacoes.AposCarregarContexto = std::move(AAposCarregarContexto);
        FCabecalho = std::make_unique<TCabecalhoVenda>(FHTTP, FContextoSessao, ARota, AEditores, ATextos,
                                                       std::move(ligacoes));
    }

    // The "Seq" column of the document's lines: the stored sequence, or where a line not yet saved stands
    // among the lines.
    TColunaCadastro<TItem> ColunaSequencia() const
    {
        return {{QStringLiteral("Seq"), 50, TTipoColunaCadastro::Texto},
                [this](const TItem &AItem) {
                    if (AItem.Sequencia > 0)
                        return QString::number(AItem.Sequencia);
                    // Found by address among the lines: AItem may be a copy, and pointers into different
                    // arrays can only be compared for equality.
                    const QList<TItem> &itens = Itens();
                    for (qsizetype i = 0; i < itens.size(); ++i)
                        if (&itens.at(i) == &AItem)
                            return QString::number(i + 1);
                    return QString();
                },
                {}};
    }

    // The line list's words and look, with ASemSelecao when no line is selected: the product takes the spare
    // width, the code is blue, the line total (column ATotal) green and semibold.
    static TDefinicaoGradeFilhos<TItem> DefinicaoItens(const QList<TColunaCadastro<TItem>> &AColunas,
                                                       int ATotal, const QString &ASemSelecao)
    {
        TDefinicaoGradeFilhos<TItem> definicao;
        definicao.Colunas = AColunas;
        definicao.ColunaPrincipal = 2;
        definicao.VisualCelula = [ATotal](int AColuna, const TItem &, TGradeCelulaVisual &AVisual) {
            if (AColuna == 1)
                AVisual.CorTexto = CorPaleta(11);
            if (AColuna == ATotal) {
                AVisual.CorTexto = CorPaleta(13);
                AVisual.Semibold = true;
            }
        };
        definicao.Textos.ResumoNenhum = QStringLiteral("0 itens");
        definicao.Textos.ResumoUm = QStringLiteral("1 item");
        definicao.Textos.ResumoVarios = QStringLiteral("%d itens");
        definicao.Textos.SemSelecao = ASemSelecao;
        definicao.Textos.PerguntaRemocao = QStringLiteral("Remover o item selecionado?");
        definicao.Recusa = TRecusaListaFilhos::OperacaoInvalida;
        return definicao;
    }

    // The "Totais" section, its highlight titled ATituloTotal ("Total da venda (R$)"): with the header
    // discount (subtotal, percentage, value and its help), or, for a document whose discounts are only its
    // lines' (the order), the highlight and the limit warning alone.
    void CriarSecaoTotais(const QString &ATituloTotal, bool AComDesconto = true)
    {
        FSecaoTotais = this->CriarSecaoEdicao(QStringLiteral("SecaoTotais"), QStringLiteral("Totais"),
                                              AComDesconto ? 148 : 88);
        TPainelSuperficie *c = FSecaoTotais.Conteudo;
        lblAvisoDesconto =
            Nomeado(new QLabel(QStringLiteral("Desconto acima do limite"), c), "lblAvisoDesconto");
        lblAvisoDesconto->setStyleSheet(QStringLiteral("color: %1;").arg(CorPaleta(17).name()));
        lblAvisoDesconto->hide();
        pnlTotal = Nomeado(new TPainelSuperficie(c), "pnlTotal");
        pnlTotal->DefinirCor(CorPaleta(14));
        pnlTotal->DefinirRaio(8);
        if (AComDesconto) {
            lblSubtotalCaption =
                RotuloEm(c, "lblSubtotalCaption", QStringLiteral("Subtotal dos produtos"), 24, 8, 251);
            lblSubtotal = Nomeado(new QLabel(c), "lblSubtotal");
            lblSubtotal->setGeometry(24, 32, 251, 36);
            lblSubtotal->setFont(FonteSemibold(16));
            lblSubtotal->setStyleSheet(QStringLiteral("color: %1;").arg(CorPaleta(4).name()));
            lblDescontoPercentual =
                RotuloEm(c, "lblDescontoPercentual", QStringLiteral("Desconto (%)"), 299, 8, 251);
            edtDescontoPercentual = NomeadoEm(new TCampoTexto(c), "edtDescontoPercentual", 299, 32, 251);
            lblDescontoValor = RotuloEm(c, "lblDescontoValor", QStringLiteral("Desconto (R$)"), 573, 8, 251);
            edtDescontoValor = NomeadoEm(new TCampoTexto(c), "edtDescontoValor", 573, 32, 251);
            for (TCampoTexto *campo : {edtDescontoPercentual, edtDescontoValor})
                campo->setAlignment(Qt::AlignRight);
            lblAjudaDesconto = this->CriarTextoAjuda(c, "lblAjudaDesconto", QString());
            lblAjudaDesconto->setGeometry(24, 76, 526, 24);
            lblAvisoDesconto->setGeometry(24, 108, 526, 24);
            pnlTotal->setGeometry(573, 76, 251, 64);
        } else {
            pnlTotal->setGeometry(24, 8, 251, 64);
            lblAvisoDesconto->setGeometry(299, 28, 526, 24);
        }

        auto *leiaute = new QVBoxLayout(pnlTotal);
        leiaute->setContentsMargins(12, 4, 12, 4);
        leiaute->setSpacing(0);
        lblTotalCaption = Nomeado(new QLabel(ATituloTotal, pnlTotal), "lblTotalCaption");
        lblTotal = Nomeado(new QLabel(pnlTotal), "lblTotal");
        lblTotal->setFont(FonteSemibold(22));
        lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel *rotulo : {lblTotalCaption, lblTotal}) {
            rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(CorPaleta(13).name()));
            leiaute->addWidget(rotulo);
        }
    }

    // "Observação e histórico": the note (at most ALimite characters typed) beside the history.
    void CriarSecaoObservacao(int ALimite)
    {
        FSecaoObservacao = this->CriarSecaoEdicao(QStringLiteral("SecaoObservacao"),
                                                  QStringLiteral("Observação e histórico"), 140);
        auto *leiaute = new QHBoxLayout(FSecaoObservacao.Conteudo);
        leiaute->setContentsMargins(16, 8, 16, 8);
        memObservacao = Nomeado(new TCampoTextoLongo(FSecaoObservacao.Conteudo), "memObservacao");
        memObservacao->DefinirLimiteDigitacao(ALimite);
        memAuditoria = Nomeado(new TCampoTextoLongo(FSecaoObservacao.Conteudo), "memAuditoria");
        memAuditoria->setReadOnly(true);
        memAuditoria->setTabChangesFocus(true);
        memObservacao->setTabChangesFocus(true);
        leiaute->addWidget(memObservacao);
        leiaute->addWidget(memAuditoria);
    }

    // The history under the note (TextoHistoricoVenda): ANaoGravado for a document not yet stored; else the
    // creation (ACriacao), the page's lines that AMeio adds, and the version.
    void MostrarHistoricoVenda(const TRegistro &ARegistro, const QString &ANaoGravado,
                               const QString &ACriacao, const std::function<void(QStringList &)> &AMeio)
    {
        memAuditoria->setPlainText(TextoHistoricoVenda(ARegistro, ANaoGravado, ACriacao, AMeio));
    }
    // The history's line of a discount past the limit, when the document has one.
    static void AnexarDescontoAcimaDoLimite(QStringList &ALinhas, const TRegistro &ARegistro)
    {
        if (ARegistro.DescontoAcimaDoLimite)
            ALinhas.append(Formatar(QStringLiteral("Desconto acima do limite autorizado por %s."),
                                    ARegistro.NomeUsuarioAutorizacaoDesconto));
    }
    // The history's line of each bonus line: its sequence, reason and who authorised it.
    static void AnexarBonificacoes(QStringList &ALinhas, const TRegistro &ARegistro)
    {
        for (const TItem &item : ARegistro.Itens)
            if (item.Bonificacao)
                ALinhas.append(Formatar(QStringLiteral("Item %d bonificado (%s), autorizado por %s."),
                                        item.Sequencia, item.DescricaoMotivoBonificacao,
                                        item.NomeUsuarioAutorizacaoBonificacao));
    }

    // What the card holds of the header, into a document to be written (any type with the members of
    // TVendaGravacao's header): channel, client, seller, table, condition, the trimmed note and the version
    // read (0 for a new document).
    template<class TGravacao>
    void PreencherGravacao(TGravacao &ADados, bool AInclusao) const
    {
        ADados.IdCanalVenda = FCabecalho->IdCanalSelecionado();
        ADados.IdPessoa = static_cast<int>(fraCliente->ItemSelecionado().Id);
        ADados.IdVendedor = static_cast<int>(fraVendedor->ItemSelecionado().Id);
        ADados.IdTabelaPreco = FCabecalho->IdTabelaPrecoSelecionada();
        ADados.IdCondicaoPagamento = FCabecalho->IdCondicaoSelecionada();
        ADados.Observacao = Trim(memObservacao->toPlainText());
        ADados.Versao = AInclusao ? 0 : this->VersaoLida();
    }
    // One line as written: what every sales document writes of it, and the bonus where the document has one.
    template<class TLinhaGravacao>
    static TLinhaGravacao LinhaGravacao(const TItem &AItem)
    {
        TLinhaGravacao linha;
        linha.IdProdutoApresentacao = AItem.IdProdutoApresentacao;
        linha.Complemento = AItem.Complemento;
        linha.QuantidadeApresentacao = AItem.QuantidadeApresentacao;
        linha.PrecoVendido = AItem.PrecoVendido;
        linha.Observacao = AItem.Observacao;
        if constexpr (requires { linha.Bonificacao; }) {
            linha.Bonificacao = AItem.Bonificacao;
            linha.IdMotivoBonificacaoVenda = AItem.IdMotivoBonificacaoVenda;
        }
        return linha;
    }

    THTTP *FHTTP = nullptr;
    std::shared_ptr<ISessaoContextoAutenticado> FContextoSessao;
    std::unique_ptr<TCabecalhoVenda> FCabecalho;
    std::unique_ptr<TGradeFilhos<TItem>> FItens;
    // Set while the page fills its own editors, so that what it writes is not taken as the person's change.
    bool FPreenchendo = false;

private:
    QLabel *FAjudaItens = nullptr;
};
