#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_edicao.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "sales/regras_venda.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_exibicao.h"

#include <QByteArray>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A field of the sales documents' consumer section: the ending of its names ("Nome": lblConsumidorNome and
// edtConsumidorNome), its caption, the most characters typed (0: no limit) and its share of the width.
struct TCampoConsumidorVenda
{
    const char *Nome;
    QString Rotulo;
    int Limite = 0;
    int Peso = 1;
};

// What the sales document pages (sale, quote, order) build alike on the document kit: the data section (its
// creation time and channel, the client, seller, price table and condition), the lines section (its grid of
// TItem edited in the page's line dialog, its buttons and help line, the line list's words and cell look),
// the consumer without a registered client where the page has one, the shared header controller over the
// page's combos and totals, the totals card (with or without the header discount), the note beside the
// read-only history and the frame of that history, the rulers, what a read-only card locks, and the
// document shown or cleared: what every sales document holds, then the page's own fields, its lines and its
// history.
template<class TRegistro, class TLinha, class TItem>
class TfrmDocumentoVenda : public TfrmDocumento<TRegistro, TLinha>
{
public:
    // ARota: the documents' route ("/vendas", "/vendas-orcamentos", "/vendas-pedidos"), under which the
    // client and seller options and the header's context are read.
    TfrmDocumentoVenda(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                       QString ARota)
        : TfrmDocumento<TRegistro, TLinha>(AOwner)
        , FHTTP(AHTTP)
        , FContextoSessao(std::move(AContexto))
        , FRota(std::move(ARota))
    {}

    // The lines being edited or shown.
    const QList<TItem> &Itens() const { return FItens->Lista().Itens(); }
    TCabecalhoVenda *Cabecalho() const { return FCabecalho.get(); }
    TSecaoRecolhivel *SecaoConsumidor() const { return FSecaoConsumidorRecolhivel.get(); }

    // The lines section's buttons.
    void btnItemIncluirClick() { FItens->Adicionar(); }
    void btnItemAlterarClick() { FItens->Alterar(); }
    void btnItemExcluirClick() { FItens->Remover(); }

    TSecaoEdicao FSecaoDados;
    QLabel *lblCriadoEm = nullptr;
    TCampoTexto *edtCriadoEm = nullptr;
    QLabel *lblCanal = nullptr;
    TCampoLista *cmbCanal = nullptr;
    QLabel *lblCliente = nullptr;
    TPesquisaFrame *fraCliente = nullptr;
    QLabel *lblVendedor = nullptr;
    TPesquisaFrame *fraVendedor = nullptr;
    QLabel *lblTabelaPreco = nullptr;
    TCampoLista *cmbTabelaPreco = nullptr;
    QLabel *lblCondicao = nullptr;
    TCampoLista *cmbCondicao = nullptr;

    TSecaoLinhas *FSecaoItens = nullptr;

    TSecaoEdicao FSecaoConsumidor;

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
    // The data section "SecaoDados" ATitulo, AAltura high, with the creation time (ARotuloCriado, read only,
    // three columns of the ruler) first on its first row; the page adds the rest of that row, with the
    // channel (CriarCanalVenda), then CriarPessoasEPrecos. Answers the section's content.
    TPainelSuperficie *CriarSecaoDadosVenda(const QString &ATitulo, int AAltura, const QString &ARotuloCriado)
    {
        FSecaoDados = this->CriarSecaoEdicao(QStringLiteral("SecaoDados"), ATitulo, AAltura);
        TPainelSuperficie *c = FSecaoDados.Conteudo;
        lblCriadoEm = RotuloEm(c, "lblCriadoEm", ARotuloCriado, 24, 8, 182);
        edtCriadoEm = NomeadoEm(new TCampoTexto(c), "edtCriadoEm", 24, 32, 182);
        edtCriadoEm->setReadOnly(true);
        edtCriadoEm->setFocusPolicy(Qt::NoFocus);
        return c;
    }
    // "Canal de venda" on the data section's first row, from AX, ALargura wide.
    void CriarCanalVenda(int AX, int ALargura)
    {
        lblCanal =
            RotuloEm(FSecaoDados.Conteudo, "lblCanal", QStringLiteral("Canal de venda"), AX, 8, ALargura);
        cmbCanal = NomeadoEm(new TCampoLista(FSecaoDados.Conteudo), "cmbCanal", AX, 32, ALargura);
    }
    // The data section's lower rows on its ruler (six columns each): the client and seller lookups over the
    // route's "opcoes-clientes" and "opcoes-vendedores", then the price table and the condition. A change of
    // the client shows or hides the consumer section and, while the document is edited, goes to the header
    // controller.
    void CriarPessoasEPrecos()
    {
        TPainelSuperficie *c = FSecaoDados.Conteudo;
        lblCliente = RotuloEm(c, "lblCliente", QStringLiteral("Cliente"), 24, 76, 388);
        fraCliente = NomeadoEm(new TPesquisaFrame(c), "fraCliente", 24, 100, 388);
        lblVendedor = RotuloEm(c, "lblVendedor", QStringLiteral("Vendedor"), 436, 76, 388);
        fraVendedor = NomeadoEm(new TPesquisaFrame(c), "fraVendedor", 436, 100, 388);
        lblTabelaPreco = RotuloEm(c, "lblTabelaPreco", QStringLiteral("Tabela de preço"), 24, 144, 388);
        cmbTabelaPreco = NomeadoEm(new TCampoLista(c), "cmbTabelaPreco", 24, 168, 388);
        lblCondicao = RotuloEm(c, "lblCondicao", QStringLiteral("Condição de pagamento"), 436, 144, 388);
        cmbCondicao = NomeadoEm(new TCampoLista(c), "cmbCondicao", 436, 168, 388);
        fraCliente->Configurar(std::make_shared<TPessoaFontePesquisa>(
                                   FHTTP, FContextoSessao, FRota + QStringLiteral("/opcoes-clientes"), true),
                               CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar clientes"),
                                                               QStringLiteral("Cliente"), 1100, 600, 50));
        fraVendedor->Configurar(
            std::make_shared<TPessoaFontePesquisa>(FHTTP, FContextoSessao,
                                                   FRota + QStringLiteral("/opcoes-vendedores"), true),
            CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar vendedores"),
                                            QStringLiteral("Vendedor"), 1100, 600, 50));
        QObject::connect(fraCliente, &TPesquisaFrame::OnChange, this, [this] { ClienteAlterado(); });
    }

    // "Cliente não cadastrado", built collapsed: ACampos side by side on a grid rather than the ruler (a
    // caption may change width with what is typed), each share of the width its Peso. The section shows while
    // no client is chosen or a field holds text; its summary is the first of the first two fields that holds
    // text. Answers each field's caption and field, in order.
    QList<std::pair<QLabel *, TCampoTexto *>>
    CriarSecaoConsumidor(const QList<TCampoConsumidorVenda> &ACampos)
    {
        FSecaoConsumidor = this->CriarSecaoEdicao(QStringLiteral("SecaoConsumidor"),
                                                  QStringLiteral("Cliente não cadastrado"), 84);
        TPainelSuperficie *c = FSecaoConsumidor.Conteudo;
        auto *grade = new QGridLayout(c);
        grade->setContentsMargins(24, 8, 24, 8);
        grade->setHorizontalSpacing(24);
        grade->setVerticalSpacing(4);
        QList<std::pair<QLabel *, TCampoTexto *>> criados;
        for (int coluna = 0; coluna < ACampos.size(); ++coluna) {
            const TCampoConsumidorVenda &definicao = ACampos.at(coluna);
            const QByteArray nome = QByteArray("Consumidor") + definicao.Nome;
            auto *rotulo = Nomeado(new QLabel(definicao.Rotulo, c), QByteArray("lbl" + nome).constData());
            auto *campo = Nomeado(new TCampoTexto(c), QByteArray("edt" + nome).constData());
            if (definicao.Limite > 0)
                campo->DefinirLimiteDigitacao(definicao.Limite);
            grade->addWidget(rotulo, 0, coluna);
            grade->addWidget(campo, 1, coluna);
            campo->setFixedHeight(36);
            grade->setColumnStretch(coluna, definicao.Peso);
            criados.append({rotulo, campo});
            FCamposConsumidor.append(campo);
        }
        for (TCampoTexto *campo : std::as_const(FCamposConsumidor))
            QObject::connect(campo, &QLineEdit::textChanged, this, [this] {
                if (!FPreenchendo)
                    AtualizarSecaoConsumidor();
            });
        return criados;
    }
    void AtualizarSecaoConsumidor()
    {
        const bool informado =
            std::any_of(FCamposConsumidor.cbegin(), FCamposConsumidor.cend(),
                        [](const TCampoTexto *ACampo) { return !Trim(ACampo->text()).isEmpty(); });
        FSecaoConsumidor.Secao->setVisible(fraCliente->ItemSelecionado().Id <= 0 || informado);
        if (!FSecaoConsumidorRecolhivel)
            return;
        QString resumo = Trim(FCamposConsumidor.at(0)->text());
        if (resumo.isEmpty())
            resumo = Trim(FCamposConsumidor.at(1)->text());
        FSecaoConsumidorRecolhivel->AtualizarResumo(resumo.isEmpty() ? QStringLiteral("Não informado")
                                                                     : resumo);
    }

    // The rulers of the query strip, the data section and the totals; the consumer section made collapsible.
    void AoCriar() override
    {
        TfrmDocumento<TRegistro, TLinha>::AoCriar();
        CriarRegua(this->PainelFiltros());
        CriarRegua(FSecaoDados.Conteudo);
        CriarRegua(FSecaoTotais.Conteudo);
        if (FSecaoConsumidor.Secao) {
            FSecaoConsumidorRecolhivel =
                TornarSecaoRecolhivel(FSecaoConsumidor, FResumoConsumidor, nullptr, true);
            AtualizarSecaoConsumidor();
        }
    }

    // What a read-only card locks: the header controller's editors, the client and seller (also while the
    // header is fixed), the consumer's fields, the note and the line buttons. A page locks its own fields
    // before it calls this.
    void AplicarSomenteLeitura(bool ASomenteLeitura) override
    {
        const bool fixo = CabecalhoFixo();
        FCabecalho->AplicarSomenteLeitura(ASomenteLeitura, fixo);
        fraCliente->setEnabled(!ASomenteLeitura && !fixo);
        fraVendedor->setEnabled(!ASomenteLeitura && !fixo);
        for (TCampoTexto *campo : std::as_const(FCamposConsumidor))
            campo->setReadOnly(ASomenteLeitura);
        memObservacao->setReadOnly(ASomenteLeitura);
        FItens->AtualizarBotoes();
        TfrmDocumento<TRegistro, TLinha>::AplicarSomenteLeitura(ASomenteLeitura);
    }

    // A stored document shown: what every sales document holds (its lines, creation, client and seller, the
    // header controller's stored header, the note), the page's own fields, the lines' grid and the history,
    // none of it taken as the person's change.
    void MostrarRegistro(const TRegistro &ARegistro) override
    {
        const QScopedValueRollback<bool> preenchendo(FPreenchendo, true);
        FDocumentoAtual = ARegistro;
        FItens->Lista().Carregar(ARegistro.Itens);
        edtCriadoEm->setText(FormatarDataHoraLocal(ARegistro.CriadoEmUtc));
        MostrarCabecalhoGuardado(ARegistro);
        MostrarCamposDaPagina(ARegistro);
        FItens->Atualizar(0);
        MostrarHistorico();
    }
    // No document: the same steps emptied, the totals recomputed.
    void LimparEditores() override
    {
        const QScopedValueRollback<bool> preenchendo(FPreenchendo, true);
        FDocumentoAtual = TRegistro();
        FItens->Lista().Limpar();
        FCabecalho->Limpar();
        edtCriadoEm->clear();
        fraCliente->Limpar();
        fraVendedor->Limpar();
        memObservacao->clear();
        LimparCamposDaPagina();
        FItens->Atualizar();
        FCabecalho->AtualizarTotais();
        MostrarHistorico();
    }
    // The page's own fields of ARegistro (FDocumentoAtual already is it); cleared, those of an empty document
    // unless the page clears them otherwise.
    virtual void MostrarCamposDaPagina(const TRegistro &ARegistro) = 0;
    virtual void LimparCamposDaPagina() { MostrarCamposDaPagina(TRegistro()); }
    // The history under the note, of FDocumentoAtual (MostrarHistoricoVenda).
    virtual void MostrarHistorico() = 0;

    bool Editando() const { return this->EstadoCrud() == ecIncluindo || this->EstadoCrud() == ecEditando; }

    // The document the card shows (an empty one while none is).
    const TRegistro &DocumentoMostrado() const { return FDocumentoAtual; }
    // A row of the list: the document's identification and number, and its client ("Venda nº 41 · José").
    QString DescricaoLinha(const TLinha &ALinha) const override
    {
        return Formatar(this->TextosDocumento().Identificacao, ALinha.Numero) + QStringLiteral(" · ") +
               ALinha.NomeCliente;
    }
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
        const auto secao = this->CriarSecaoItensDocumento(ATitulo, AAltura, GradeDasColunas(AColunas), 2,
                                                          {QStringLiteral("Adicionar item"),
                                                           QStringLiteral("Alterar item selecionado"),
                                                           QStringLiteral("Remover item selecionado")},
                                                          ANomeAjuda);
        FSecaoItens = secao.Linhas;
        AAjuda = secao.Ajuda;
        FAjudaItens = AAjuda;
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

    // The header controller over the route's context, the page's external number where it has one in
    // AEditores, the channel, price table, condition and totals of this base, and the page's lines.
    // AAposCarregarContexto runs after each context read (optional).
    void CriarCabecalhoVenda(TEditoresCabecalhoVenda AEditores, const TTextosCabecalhoVenda &ATextos,
                             std::function<void()> AAposCarregarContexto = {})
    {
        AEditores.Canal = cmbCanal;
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
        FCabecalho = std::make_unique<TCabecalhoVenda>(FHTTP, FContextoSessao, FRota, AEditores, ATextos,
                                                       std::move(ligacoes));
    }

    // The "Seq" column of the document's lines: the stored sequence, or where a line not yet saved stands
    // among the lines.
    TColunaCadastro<TItem> ColunaSequencia() const
    {
        return {ColunaGradeValor(QStringLiteral("Seq"), 50),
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
        AcompanharLinhasDoHistorico(memAuditoria, FSecaoObservacao);
    }

    // The history under the note (TextoHistoricoVenda): ANaoGravado for a document not yet stored; else the
    // creation (ACriacao), the page's lines that AMeio adds, and the version.
    void MostrarHistoricoVenda(const TRegistro &ARegistro, const QString &ANaoGravado,
                               const QString &ACriacao, const std::function<void(QStringList &)> &AMeio)
    {
        memAuditoria->DefinirTexto(TextoHistoricoVenda(ARegistro, ANaoGravado, ACriacao, AMeio));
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

    // The stored header the three pages show alike: client and seller as stored, the header controller over
    // the stored header, and the note kept as it came, so that a save that leaves it alone sends it back
    // unchanged.
    void MostrarCabecalhoGuardado(const TRegistro &ARegistro)
    {
        fraCliente->DefinirGuardado(ARegistro.IdPessoa, ARegistro.NomePessoa);
        fraVendedor->DefinirGuardado(ARegistro.IdVendedor, ARegistro.NomeVendedor);
        FCabecalho->MostrarGuardado(CabecalhoGuardadoVenda(ARegistro));
        memObservacao->DefinirTexto(ARegistro.Observacao);
    }

    // What the card holds of the header, into a document to be written (any type with the members of
    // TVendaGravacao's header): channel, client, seller, table, condition, the note (trimmed once the person
    // edited it, else as it came) and the version read (0 for a new document).
    template<class TGravacao>
    void PreencherGravacao(TGravacao &ADados, bool AInclusao) const
    {
        ADados.IdCanalVenda = FCabecalho->IdCanalSelecionado();
        ADados.IdPessoa = static_cast<int>(fraCliente->ItemSelecionado().Id);
        ADados.IdVendedor = static_cast<int>(fraVendedor->ItemSelecionado().Id);
        ADados.IdTabelaPreco = FCabecalho->IdTabelaPrecoSelecionada();
        ADados.IdCondicaoPagamento = FCabecalho->IdCondicaoSelecionada();
        ADados.Observacao = memObservacao->TextoAparado();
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
    QString FRota;
    std::unique_ptr<TCabecalhoVenda> FCabecalho;
    std::unique_ptr<TGradeFilhos<TItem>> FItens;
    // The document shown (an empty one while none is).
    TRegistro FDocumentoAtual;
    // Set while the page fills its own editors, so that what it writes is not taken as the person's change.
    bool FPreenchendo = false;

private:
    void ClienteAlterado()
    {
        if (FPreenchendo)
            return;
        if (FSecaoConsumidor.Secao)
            AtualizarSecaoConsumidor();
        if (this->SomenteLeitura() || !Editando())
            return;
        const typename TfrmDocumento<TRegistro, TLinha>::TProcessamento processamento(*this);
        FCabecalho->ClienteAlterado();
    }

    QLabel *FAjudaItens = nullptr;
    QList<TCampoTexto *> FCamposConsumidor;
    std::unique_ptr<TSecaoRecolhivel> FSecaoConsumidorRecolhivel;
    QLabel *FResumoConsumidor = nullptr;
};
