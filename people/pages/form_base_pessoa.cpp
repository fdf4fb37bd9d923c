/*
 * Builds the shared page that lists and edits a person: identification fields, grids of addresses
 * and contacts, a note, and a floating list of similar people while a new record is typed.
 * CriarControles makes the widgets and both child grids, AoCriar makes their sections collapsible,
 * and AoFicarPronto applies the grid visuals and blanks the form, so they must run in that order.
 * CriarServicos has to run before an address or contact can be added or edited. Typing in the
 * legal name starts a timer that leads to SugerirPessoasPorNome; results come back through
 * ExibirSugestoesPessoa, and a chosen row ends in UsarPessoaSugerida. FSugestoesPessoa mirrors the
 * rows of that list, and FEstadoCrud decides whether it may appear.
 */
#include "people/pages/form_base_pessoa.h"

#include "catalog/tipo_contato_acesso_remoto.h"
#include "catalog/tipo_contato_opcoes_ativas.h"
#include "catalog/tipo_endereco_acesso_remoto.h"
#include "catalog/tipo_endereco_opcoes_ativas.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "people/person/contato_form.h"
#include "people/person/endereco_form.h"
#include "people/person/pessoa_edicao_regras.h"
#include "people/person/verificacao_documento.h"
#include "people/places/cep_acesso_remoto.h"
#include "people/places/geografia_fonte_pesquisa.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The quiet time the legal name needs before a lookup starts; each change to the text stops the
// running wait first.
constexpr int IntervaloSugestaoMs = 400;
// Compared with the trimmed text, so three letters followed by two spaces count as three and start
// no wait.
constexpr int MinimoSugestao = 5; // more than four characters
constexpr int AlturaSugestoes = 170;
// The least width of the list, 909 pixels; ExibirSugestoesPessoa widens it when the edit area has
// more room.
constexpr int LarguraSugestoes = 885 + 24;
// How far from the edit area's right edge the suggestions stop.
constexpr int MargemDireitaSugestoes = 24;

QLabel *Rotulo(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura)
{
    auto *rotulo = Nomeado(new QLabel(ATexto, APai), ANome);
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

// AY is the top of the label above the field, not of the field itself, so label and field take the
// same value. With AY 76 the label covers 76 to 96 and the field 100 to 136.
TCampoTexto *Campo(QWidget *APai, const char *ANome, int AX, int AY, int ALargura)
{
    auto *campo = Nomeado(new TCampoTexto(APai), ANome);
    campo->setGeometry(AX, AY + 24, ALargura, 36);
    return campo;
}

// The button starts as a child of APai; MontarCabecalhoFilhos later moves it to the panel in the
// section header.
TBotao *BotaoSecao(QWidget *APai, const char *ANome, const char *AImagem, const QString &ADica)
{
    auto *botao = Nomeado(new TBotao(APai), ANome);
    botao->setFixedSize(32, 32);
    ConfigurarBotaoSomenteIcone(botao, QLatin1String(AImagem), ADica);
    return botao;
}

// The header of a child section: the summary, then the add, alter and remove buttons on one panel at its
// right end (the panel hides while the section is collapsed).
QLabel *MontarCabecalhoFilhos(const TSecaoEdicao &ASecao, const char *ANomeResumo, const char *ANomePainel,
                              const QList<TBotao *> &ABotoes, QWidget *&APainel)
{
    // The cast is unchecked: the section's header must already carry a horizontal layout when it
    // gets here.
    auto *layout = static_cast<QHBoxLayout *>(ASecao.Cabecalho->layout());
    auto *resumo = Nomeado(new QLabel(ASecao.Cabecalho), ANomeResumo);
    layout->addWidget(resumo);
    layout->addSpacing(12);
    // Handed back through the reference parameter, because AoCriar needs the panel again when it
    // makes the section collapsible.
    APainel = Nomeado(new QWidget(ASecao.Cabecalho), ANomePainel);
    auto *layoutBotoes = new QHBoxLayout(APainel);
    layoutBotoes->setContentsMargins(0, 0, 0, 0);
    layoutBotoes->setSpacing(4);
    for (TBotao *botao : ABotoes) {
        // The buttons were made as children of the page. From here the panel is their parent, so
        // hiding the panel hides all of them at once.
        botao->setParent(APainel);
        layoutBotoes->addWidget(botao);
    }
    layout->addWidget(APainel);
    layout->addSpacing(4);
    return resumo;
}

QTableWidget *GradeNaSecao(const TSecaoEdicao &ASecao, const char *ANome)
{
    // Qt accepts only one layout per widget, so the section's content must not have one yet.
    auto *layout = new QVBoxLayout(ASecao.Conteudo);
    layout->setContentsMargins(16, 8, 16, 8);
    auto *grade = Nomeado(new QTableWidget(ASecao.Conteudo), ANome);
    layout->addWidget(grade);
    return grade;
}

} // namespace

// Joins city and state for display. "Campinas" with "SP" gives "Campinas/SP", and "SP" alone gives
// "SP". A city without a state is not shown by itself: the result is then AAlternativa, so a
// caller that wants the bare city name has to pass it there too.
QString TextoCidadeUF(const QString &ACidade, const QString &AUF, const QString &AAlternativa)
{
    if (!ACidade.isEmpty() && !AUF.isEmpty())
        return ACidade + u'/' + AUF;
    if (!AUF.isEmpty())
        return AUF;
    return AAlternativa;
}

TfrmBasePessoa::TfrmBasePessoa(QWidget *AOwner)
    : TfrmCadastro(AOwner)
{
    setWindowTitle(QStringLiteral("Cadastro de Pessoa"));
    DefinirLarguraMaximaSecoes(1040);
    using C = TColunaCadastro<TPessoaItemListagem>;
    DefinirColunas(
        {C::Codigo(QStringLiteral("Código"), 80),
         C::TextoDe(QStringLiteral("Nome / razão social"), 300, &TPessoaItemListagem::NomeLegal),
         C::TextoDe(QStringLiteral("Como é chamado / fantasia"), 220, &TPessoaItemListagem::NomeExibicao),
         // A CNPJ with its prefix reads whole in the carried font.
         {ColunaGradeValor(QStringLiteral("Documento"), 170),
          [](const TPessoaItemListagem &APessoa) {
              // The suggestion list formats its documents with the same call, so a person's
              // document reads alike in both places.
              return FormatarDocumento(APessoa.CPFouCNPJ, APessoa.DocumentoEstrangeiro);
          },
          {}},
         C::TextoDe(QStringLiteral("Cidade"), 140, &TPessoaItemListagem::Cidade),
         C::TextoDe(QStringLiteral("UF"), 55, &TPessoaItemListagem::UF).ComoValor(),
         C::SeloDe(QStringLiteral("Ativo"), 65, &TPessoaItemListagem::Ativo)},
        1);
}

TfrmBasePessoa::~TfrmBasePessoa() = default;

void TfrmBasePessoa::CriarControles()
{
    TfrmCadastro::CriarControles();
    const TFiltrosCadastro &filtros =
        CriarFiltrosCadastro(QStringLiteral("Nome, documento ou cidade"),
                             QStringLiteral("Informe um texto e pressione F5 para pesquisar."));
    // The list asks for every person of the role, active or not, so the situation filter does not apply.
    filtros.lblSituacao->hide();
    filtros.cmbSituacao->hide();

    FSecaoIdentificacao =
        CriarSecaoEdicao(QStringLiteral("Identificacao"), QStringLiteral("Identificação"), 224);
    QWidget *conteudo = FSecaoIdentificacao.Conteudo;
    lblTipoPessoa = Rotulo(conteudo, "lblTipoPessoa", QStringLiteral("Tipo de pessoa"), 24, 8, 200);
    cboTipoPessoa = Nomeado(new TCampoLista(conteudo), "cboTipoPessoa");
    cboTipoPessoa->setGeometry(24, 32, 200, 36);
    // The order of the items is fixed: TipoPessoaSelecionado turns the index into the type number,
    // 1 to 3, and the labels and validation rules test those numbers.
    cboTipoPessoa->addItems(
        {QStringLiteral("Física"), QStringLiteral("Jurídica"), QStringLiteral("Estrangeiro")});
    // Qt's combo selects its first item; the type starts unchosen here.
    cboTipoPessoa->setCurrentIndex(-1);
    lblDocumento = Rotulo(conteudo, "lblDocumento", QString(), 248, 8, 240);
    txtDocumento = Campo(conteudo, "txtDocumento", 248, 8, 240);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Cadastro ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(512, 40, 200, 24);
    lblNomeLegal = Rotulo(conteudo, "lblNomeLegal", QString(), 24, 76, 464);
    txtNomeLegal = Campo(conteudo, "txtNomeLegal", 24, 76, 464);
    lblNomeExibicao = Rotulo(conteudo, "lblNomeExibicao", QString(), 512, 76, 312);
    txtNomeExibicao = Campo(conteudo, "txtNomeExibicao", 512, 76, 312);
    lblTelefone = Rotulo(conteudo, "lblTelefone", QStringLiteral("Telefone"), 24, 144, 200);
    txtTelefone = Campo(conteudo, "txtTelefone", 24, 144, 200);
    lblEmail = Rotulo(conteudo, "lblEmail", QStringLiteral("E-mail"), 248, 144, 376);
    txtEmail = Campo(conteudo, "txtEmail", 248, 144, 376);
    // "Cadastrado em: " and a date and time need more than the room beside the e-mail: two lines beside the
    // field, breaking between words.
    lblDataCadastro = Rotulo(conteudo, "lblDataCadastro", QString(), 648, 166, 176);
    lblDataCadastro->setWordWrap(true);
    lblDataCadastro->resize(176, 48);
    // The document and name labels were created empty. With no type chosen yet, this gives them
    // the general wording.
    AtualizarRotulosTipo();

    // Called between the identification and the addresses, so sections a role adds here are
    // created before the address, contact and note sections.
    CriarSecoesPapel();

    btnAdicionarEndereco = BotaoSecao(this, "btnAdicionarEndereco", "DESKTOP_ICONE_ACAO_ADICIONAR",
                                      QStringLiteral("Adicionar endereço"));
    btnAlterarEndereco = BotaoSecao(this, "btnAlterarEndereco", "DESKTOP_ICONE_ACAO_EDITAR",
                                    QStringLiteral("Alterar endereço selecionado"));
    btnExcluirEndereco = BotaoSecao(this, "btnExcluirEndereco", "DESKTOP_ICONE_ACAO_EXCLUIR",
                                    QStringLiteral("Excluir endereço selecionado"));
    FSecaoEnderecoCadastro =
        CriarSecaoEdicao(QStringLiteral("Endereco"), QStringLiteral("Endereço Principal"), 200);
    lblEnderecoResumo = MontarCabecalhoFilhos(
        FSecaoEnderecoCadastro, "lblEnderecoResumo", "pnlBotoesEndereco",
        {btnAdicionarEndereco, btnAlterarEndereco, btnExcluirEndereco}, FBotoesEndereco);
    grdSecaoEndereco = GradeNaSecao(FSecaoEnderecoCadastro, "grdSecaoEndereco");
    // Needs the table and the three buttons above, since the grid object receives them in its
    // constructor.
    CriarGradeEnderecos();

    btnAdicionarContato = BotaoSecao(this, "btnAdicionarContato", "DESKTOP_ICONE_ACAO_ADICIONAR",
                                     QStringLiteral("Adicionar contato"));
    btnAlterarContato = BotaoSecao(this, "btnAlterarContato", "DESKTOP_ICONE_ACAO_EDITAR",
                                   QStringLiteral("Alterar contato selecionado"));
    btnExcluirContato = BotaoSecao(this, "btnExcluirContato", "DESKTOP_ICONE_ACAO_EXCLUIR",
                                   QStringLiteral("Excluir contato selecionado"));
    FSecaoContatoCadastro = CriarSecaoEdicao(QStringLiteral("Contato"), QStringLiteral("Contatos"), 200);
    lblContatoResumo =
        MontarCabecalhoFilhos(FSecaoContatoCadastro, "lblContatoResumo", "pnlBotoesContato",
                              {btnAdicionarContato, btnAlterarContato, btnExcluirContato}, FBotoesContato);
    grdContato = GradeNaSecao(FSecaoContatoCadastro, "grdContato");
    CriarGradeContatos();

    FSecaoObservacaoCadastro =
        CriarSecaoEdicao(QStringLiteral("Observacao"), QStringLiteral("Observação"), 120);
    auto *layoutObservacao = new QVBoxLayout(FSecaoObservacaoCadastro.Conteudo);
    layoutObservacao->setContentsMargins(16, 8, 16, 8);
    memObservacao = Nomeado(new TCampoTextoLongo(FSecaoObservacaoCadastro.Conteudo), "memObservacao");
    layoutObservacao->addWidget(memObservacao);

    // The suggestions float over the sections under the field they belong to.
    pnlSugestaoPessoa = Nomeado(new TPainelSuperficie(AreaEdicao()), "pnlSugestaoPessoa");
    auto *layoutSugestao = new QVBoxLayout(pnlSugestaoPessoa);
    layoutSugestao->setContentsMargins(1, 1, 1, 1);
    grdSugestaoPessoa = Nomeado(new QTableWidget(pnlSugestaoPessoa), "grdSugestaoPessoa");
    layoutSugestao->addWidget(grdSugestaoPessoa);
    // The column order is shared with the list of texts in ExibirSugestoesPessoa and with the
    // value columns 2 and 4 set below. Moving a column means changing all three.
    grdSugestaoPessoa->setColumnCount(5);
    grdSugestaoPessoa->setHorizontalHeaderLabels(
        {QStringLiteral("Nome / razão social"), QStringLiteral("Como é chamado / fantasia"),
         QStringLiteral("Documento"), QStringLiteral("Cidade/UF"), QStringLiteral("Situação")});
    const QList<int> larguras{265, 190, 170, 145, 150};
    for (int coluna = 0; coluna < larguras.size(); ++coluna)
        grdSugestaoPessoa->setColumnWidth(coluna, larguras.at(coluna));
    // Fitted as every grid of the program: the name whole before the others (the name the person goes by,
    // the document, the city, the situation) are wider than their titles.
    AplicarDesenhoGrade(grdSugestaoPessoa);
    ConfigurarAjusteGrade(grdSugestaoPessoa, 0, {}, {});
    DefinirColunasDeValoresGrade(grdSugestaoPessoa, {2, 4});
    grdSugestaoPessoa->verticalHeader()->hide();
    grdSugestaoPessoa->verticalHeader()->setDefaultSectionSize(28);
    grdSugestaoPessoa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSugestaoPessoa->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSugestaoPessoa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlSugestaoPessoa->resize(LarguraSugestoes, AlturaSugestoes);
    pnlSugestaoPessoa->hide();

    tmrPessoaSugestao = new QTimer(this);
    tmrPessoaSugestao->setObjectName(QStringLiteral("tmrPessoaSugestao"));
    tmrPessoaSugestao->setInterval(IntervaloSugestaoMs);

    // The signals are connected last, when the widgets their handlers touch exist, so filling the
    // controls above triggers none of them.
    connect(tmrPessoaSugestao, &QTimer::timeout, this, &TfrmBasePessoa::tmrPessoaSugestaoTimer);
    connect(txtNomeLegal, &QLineEdit::textChanged, this, &TfrmBasePessoa::NomeLegalAlterado);
    connect(txtDocumento, &QLineEdit::textChanged, this, &TfrmBasePessoa::AtualizarEdicaoTipoPessoa);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex.
    // FEstrangeiroEscolhido therefore records a deliberate choice of foreigner, and loading or
    // clearing a person through DefinirTipoPessoa does not set it.
    connect(cboTipoPessoa, &QComboBox::activated, this, [this] {
        FEstrangeiroEscolhido = TipoPessoaSelecionado() == 3;
        AtualizarRotulosTipo();
    });
    // Covers the changes made by code, which activated does not report.
    connect(cboTipoPessoa, &QComboBox::currentIndexChanged, this, &TfrmBasePessoa::AtualizarRotulosTipo);
    connect(grdSugestaoPessoa, &QTableWidget::cellClicked, this, [this](int ALinha) {
        if (!FPreenchendoSugestoesPessoa && QApplication::mouseButtons() != Qt::RightButton)
            UsarSugestaoDaLinha(ALinha);
    });
    DefinirCampoInicial(txtDocumento);
}

// Depends on CriarControles: the sections, summary labels and button panels used here are made
// there.
void TfrmBasePessoa::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoIdentificacao.Conteudo);
    // Addresses and contacts start open with their buttons; the note starts closed and has none.
    FSecaoEndereco = TornarSecaoRecolhivel(FSecaoEnderecoCadastro, lblEnderecoResumo, FBotoesEndereco, false);
    FSecaoContato = TornarSecaoRecolhivel(FSecaoContatoCadastro, lblContatoResumo, FBotoesContato, false);
    FSecaoObservacao = TornarSecaoRecolhivel(FSecaoObservacaoCadastro, FResumoObservacao, nullptr, true);
}

void TfrmBasePessoa::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    FGradeEnderecos->AplicarVisual();
    FGradeContatos->AplicarVisual();
    // The page starts blank: no type chosen, active ticked, and both grids empty.
    LimparPessoa();
}

// Describes the address grid through callbacks and gives the description to the generic child
// grid. NovoItem, AposGravar and AoSelecionar use FGradeEnderecos when they run, so none of them
// may be called before the assignment at the end of this method.
void TfrmBasePessoa::CriarGradeEnderecos()
{
    using C = TColunaCadastro<TPessoaEndereco>;
    TDefinicaoGradeFilhos<TPessoaEndereco> definicao;
    definicao.Colunas = {C::TextoDe(QStringLiteral("Tipo"), 120, &TPessoaEndereco::TipoEndereco),
                         C::TextoDe(QStringLiteral("Logradouro"), 250, &TPessoaEndereco::Logradouro),
                         C::TextoDe(QStringLiteral("Número"), 100, &TPessoaEndereco::Numero).ComoValor(),
                         C::TextoDe(QStringLiteral("Bairro"), 160, &TPessoaEndereco::Bairro),
                         {{QStringLiteral("Cidade/UF"), 190, TTipoColunaCadastro::Texto},
                          [](const TPessoaEndereco &AEndereco) {
                              // With a state the cell shows "city/state" or the state alone.
                              // Without one, a positive city id wins over the city name: id 12
                              // shows "ID 12", while id 0 shows whatever name there is.
                              return TextoCidadeUF(AEndereco.Cidade, AEndereco.UF,
                                                   AEndereco.IdCidade > 0
                                                       ? QStringLiteral("ID ") +
                                                             QString::number(AEndereco.IdCidade)
                                                       : AEndereco.Cidade);
                          },
                          {}},
                         C::SeloDe(QStringLiteral("Principal"), 90, &TPessoaEndereco::Principal)};
    definicao.ColunaPrincipal = 1;
    definicao.Textos = {QStringLiteral("Nenhum endereço"),
                        QStringLiteral("1 endereço"),
                        QStringLiteral("%d endereços"),
                        QString(),
                        QString(),
                        QStringLiteral("Selecione um endereço."),
                        QStringLiteral("Deseja remover o endereço selecionado da lista?")};
    definicao.Recusa = TRecusaListaFilhos::EstadoInvalido;
    // Both conditions are needed: a form in edit mode may still be read-only.
    definicao.Editavel = [this] { return EmEdicao() && !SomenteLeitura(); };
    definicao.NovoItem = [this] {
        // Throws when there is no active type, so the calls to first() below do not meet an empty
        // list.
        const QList<TComboSelecaoPorIdItem> tipos = TiposEnderecoDisponiveis();
        TPessoaEndereco endereco;
        endereco.IdTipoEndereco = tipos.first().Id;
        endereco.TipoEndereco = tipos.first().Descricao;
        // Counted before the new address joins the list: with 0 lines the new one starts as
        // principal, with 1 or more it does not.
        endereco.Principal = FGradeEnderecos->Lista().QuantidadeLinhas() == 0;
        endereco.Ativo = true;
        endereco.Estado = erNovo;
        return endereco;
    };
    definicao.Editar = [this](TPessoaEndereco &AEndereco, bool ANovo) {
        // The types are requested again for the form, and the same checks apply: without a type, a
        // CEP lookup or a city source, this throws before the form opens.
        return TEnderecoForm::Execute(this, AEndereco, ANovo, TiposEnderecoDisponiveis(),
                                      FCidadePesquisaFonte, FCEPConsulta);
    };
    definicao.AposGravar = [this](int AIndice) {
        // The rule receives the whole editable list plus the index of the address just stored, not
        // that address alone.
        AplicarRegraPrincipal(*FGradeEnderecos->Lista().ListaEditavel(), AIndice);
    };
    definicao.AoSelecionar = [this](int) { lblEnderecoResumo->setText(FGradeEnderecos->Resumo()); };
    // The state mapping tells the generic grid which member holds a row's state and which values
    // mean unchanged, new, altered and removed. The definition is moved into the grid and must not
    // be used after this.
    FGradeEnderecos = std::make_unique<TGradeFilhos<TPessoaEndereco>>(
        grdSecaoEndereco, btnAdicionarEndereco, btnAlterarEndereco, btnExcluirEndereco,
        TEstadosFilho<TPessoaEndereco>::PorMembro(&TPessoaEndereco::Estado, erSemAlteracao, erNovo,
                                                  erAlterado, erExcluido),
        std::move(definicao));
}

// Follows CriarGradeEnderecos step by step, with the same limit on when the callbacks may run. The
// difference lies in Editar: the contact form needs only the list of types, with no city source or
// CEP lookup.
void TfrmBasePessoa::CriarGradeContatos()
{
    using C = TColunaCadastro<TPessoaContato>;
    TDefinicaoGradeFilhos<TPessoaContato> definicao;
    definicao.Colunas = {C::TextoDe(QStringLiteral("Tipo"), 140, &TPessoaContato::Tipo),
                         C::TextoDe(QStringLiteral("Nome"), 240, &TPessoaContato::Nome),
                         C::TextoDe(QStringLiteral("Telefone"), 160, &TPessoaContato::Telefone).ComoValor(),
                         C::TextoDe(QStringLiteral("E-mail"), 260, &TPessoaContato::Email),
                         C::SeloDe(QStringLiteral("Principal"), 100, &TPessoaContato::Principal)};
    definicao.ColunaPrincipal = 1;
    definicao.Textos = {QStringLiteral("Nenhum contato"),
                        QStringLiteral("1 contato"),
                        QStringLiteral("%d contatos"),
                        QString(),
                        QString(),
                        QStringLiteral("Selecione um contato."),
                        QStringLiteral("Deseja remover o contato selecionado da lista?")};
    definicao.Recusa = TRecusaListaFilhos::EstadoInvalido;
    definicao.Editavel = [this] { return EmEdicao() && !SomenteLeitura(); };
    definicao.NovoItem = [this] {
        // Throws when no contact type is active, which keeps first() below off an empty list.
        const QList<TComboSelecaoPorIdItem> tipos = TiposContatoDisponiveis();
        TPessoaContato contato;
        contato.IdTipoContato = tipos.first().Id;
        contato.Tipo = tipos.first().Descricao;
        // As with addresses, the first contact of an empty list starts as principal.
        contato.Principal = FGradeContatos->Lista().QuantidadeLinhas() == 0;
        contato.Ativo = true;
        contato.Estado = erNovo;
        return contato;
    };
    definicao.Editar = [this](TPessoaContato &AContato, bool ANovo) {
        return TContatoForm::Execute(this, AContato, ANovo, TiposContatoDisponiveis());
    };
    definicao.AposGravar = [this](int AIndice) {
        AplicarRegraPrincipal(*FGradeContatos->Lista().ListaEditavel(), AIndice);
    };
    definicao.AoSelecionar = [this](int) { lblContatoResumo->setText(FGradeContatos->Resumo()); };
    FGradeContatos = std::make_unique<TGradeFilhos<TPessoaContato>>(
        grdContato, btnAdicionarContato, btnAlterarContato, btnExcluirContato,
        TEstadosFilho<TPessoaContato>::PorMembro(&TPessoaContato::Estado, erSemAlteracao, erNovo, erAlterado,
                                                 erExcluido),
        std::move(definicao));
}

// Returns the active address types as id and description pairs, and also checks everything else
// the address form depends on. A missing piece raises EInvalidOpException with its own message, so
// a caller that gets a list back can open the form and may use the first item.
QList<TComboSelecaoPorIdItem> TfrmBasePessoa::TiposEnderecoDisponiveis()
{
    if (!FTipoEnderecoService)
        throw EInvalidOpException(QStringLiteral("Serviço de tipos de endereço não configurado."));
    // Has to come before TemItens, which would otherwise judge a list that was not loaded yet.
    FTipoEnderecoService->CarregarAtivos();
    if (!FTipoEnderecoService->TemItens())
        throw EInvalidOpException(QStringLiteral("Não há tipos de endereço ativos disponíveis."));
    // The lookup and the city source do not affect the list. They are checked here because both
    // callers are about to prepare or open the address form.
    if (!FCEPConsulta)
        throw EInvalidOpException(QStringLiteral("Consulta de CEP não configurada."));
    if (!FCidadePesquisaFonte)
        throw EInvalidOpException(QStringLiteral("Fonte de cidades não configurada."));
    QList<TComboSelecaoPorIdItem> itens;
    for (const TCadastroSimplesItem &item : FTipoEnderecoService->Itens())
        itens.append({item.Id, item.Descricao});
    return itens;
}

// The contact counterpart of TiposEnderecoDisponiveis: it throws instead of returning an empty
// list, which NovoItem relies on.
QList<TComboSelecaoPorIdItem> TfrmBasePessoa::TiposContatoDisponiveis()
{
    if (!FTipoContatoService)
        throw EInvalidOpException(QStringLiteral("Serviço de tipos de contato não configurado."));
    FTipoContatoService->CarregarAtivos();
    if (!FTipoContatoService->TemItens())
        throw EInvalidOpException(QStringLiteral("Não há tipos de contato ativos disponíveis."));
    QList<TComboSelecaoPorIdItem> itens;
    for (const TCadastroSimplesItem &item : FTipoContatoService->Itens())
        itens.append({item.Id, item.Descricao});
    return itens;
}

// Creates what the child grids need for editing. The CEP lookup and the city source are shared
// pointers and are passed on to the address form; each type service takes ownership of its own
// remote access. AHTTP is only handed on, and this method does not take it over.
void TfrmBasePessoa::CriarServicos(THTTP *AHTTP, const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
{
    FCEPConsulta = std::make_shared<TCEPAcessoRemoto>(AHTTP, AContexto);
    FCidadePesquisaFonte = std::make_shared<TCidadeFontePesquisa>(AHTTP, AContexto);
    FTipoEnderecoService = std::make_unique<TTipoEnderecoOpcoesAtivas>(
        std::make_unique<TTipoEnderecoAcessoRemoto>(AHTTP, AContexto));
    FTipoContatoService = std::make_unique<TTipoContatoOpcoesAtivas>(
        std::make_unique<TTipoContatoAcessoRemoto>(AHTTP, AContexto));
}

// Stores the trimmed role name that TextoSituacaoSugestao uses in its wording. An empty or blank
// name throws and leaves the previous one in place.
void TfrmBasePessoa::DefinirNomePapel(const QString &ANome)
{
    const QString nome = Trim(ANome);
    if (nome.isEmpty())
        throw EArgumentException(QStringLiteral("Informe o nome do papel da Pessoa."));
    FNomePapel = nome;
}

void TfrmBasePessoa::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // A typed document is enough without a type, because AtualizarEdicaoTipoPessoa locks the combo
    // as soon as the document has text and the user could no longer choose one.
    Validacao()->Regra(cboTipoPessoa, QStringLiteral("Escolha o tipo de pessoa."), [this] {
        return TipoPessoaSelecionado() > 0 || !Trim(txtDocumento->text()).isEmpty();
    });
    // The three rules on the legal name exclude each other: type 1, type 2, and everything else.
    // An empty name therefore gives one message. With type 0 and a document typed, for example, it
    // is the third.
    Validacao()->CampoObrigatorio(txtNomeLegal, QStringLiteral("Informe o nome completo.")).Quando([this] {
        return TipoPessoaSelecionado() == 1;
    });
    Validacao()->CampoObrigatorio(txtNomeLegal, QStringLiteral("Informe a razão social.")).Quando([this] {
        return TipoPessoaSelecionado() == 2;
    });
    Validacao()
        ->CampoObrigatorio(txtNomeLegal, QStringLiteral("Informe o nome ou a razão social."))
        .Quando([this] { return TipoPessoaSelecionado() != 1 && TipoPessoaSelecionado() != 2; });
}

void TfrmBasePessoa::AposMudarEstado()
{
    TfrmCadastro::AposMudarEstado();
    // Suggestions belong to the entry of a new person only, so any other state closes the list and
    // stops the pending wait.
    if (FEstadoCrud != ecIncluindo)
        OcultarSugestoesPessoa();
    // The state can change before CriarControles has made the grids. Testing the address grid
    // stands for both, since the two are made in the same run.
    if (FGradeEnderecos) {
        FGradeEnderecos->AtualizarBotoes();
        FGradeContatos->AtualizarBotoes();
    }
}

void TfrmBasePessoa::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
    if (ASomenteLeitura)
        OcultarSugestoesPessoa();
    // The type combo depends on the edit state and on the document as well as on read-only, so its
    // own method decides instead of the parameter.
    AtualizarEdicaoTipoPessoa();
    chkAtivo->setEnabled(!ASomenteLeitura);
    // Read-only rather than disabled: the user can still select and copy the text.
    for (TCampoTexto *campo : {txtDocumento, txtNomeLegal, txtNomeExibicao, txtTelefone, txtEmail})
        campo->setReadOnly(ASomenteLeitura);
    memObservacao->setReadOnly(ASomenteLeitura);
    if (FGradeEnderecos) {
        FGradeEnderecos->AtualizarBotoes();
        FGradeContatos->AtualizarBotoes();
    }
}

// Maps the combo's index to the type number: -1 gives 0 for no choice, 0 gives 1 (Física), 1 gives
// 2 (Jurídica) and 2 gives 3 (Estrangeiro).
int TfrmBasePessoa::TipoPessoaSelecionado() const
{
    return cboTipoPessoa->currentIndex() + 1;
}

// The reverse of TipoPessoaSelecionado: 2 selects index 1, and a number outside 1 to 3, such as 0
// or 7, leaves the type unchosen. FEstrangeiroEscolhido is not touched, so the caller has to keep
// it in step.
void TfrmBasePessoa::DefinirTipoPessoa(int ATipo)
{
    cboTipoPessoa->setCurrentIndex(ATipo >= 1 && ATipo <= 3 ? ATipo - 1 : -1);
    // Setting the index it already has emits no currentIndexChanged, so the labels are refreshed
    // here in either case.
    AtualizarRotulosTipo();
}

// The type can be chosen only while editing and while the document is blank; spaces alone count as
// blank. It runs on each change of the document, so erasing the text unlocks the combo again.
void TfrmBasePessoa::AtualizarEdicaoTipoPessoa()
{
    cboTipoPessoa->setEnabled(!SomenteLeitura() && EmEdicao() && Trim(txtDocumento->text()).isEmpty());
}

void TfrmBasePessoa::AtualizarRotulosTipo()
{
    switch (TipoPessoaSelecionado()) {
    case 1:
        lblDocumento->setText(QStringLiteral("CPF"));
        lblNomeLegal->setText(QStringLiteral("Nome completo"));
        lblNomeExibicao->setText(QStringLiteral("Como prefere ser chamado"));
        break;
    case 2:
        lblDocumento->setText(QStringLiteral("CNPJ"));
        lblNomeLegal->setText(QStringLiteral("Razão social"));
        lblNomeExibicao->setText(QStringLiteral("Nome fantasia"));
        break;
    case 3:
        lblDocumento->setText(QStringLiteral("Doc. estrangeiro"));
        lblNomeLegal->setText(QStringLiteral("Nome ou razão social"));
        lblNomeExibicao->setText(QStringLiteral("Como é chamado / nome fantasia"));
        break;
    // No type chosen. The name labels match those of a foreigner; only the document label differs,
    // naming all three kinds.
    default:
        lblDocumento->setText(QStringLiteral("CPF/CNPJ/Doc. estrangeiro"));
        lblNomeLegal->setText(QStringLiteral("Nome ou razão social"));
        lblNomeExibicao->setText(QStringLiteral("Como é chamado / nome fantasia"));
        break;
    }
}

void TfrmBasePessoa::LimparPessoa()
{
    OcultarSugestoesPessoa();
    // Reset by hand, because DefinirTipoPessoa does not emit the signal that sets it.
    FEstrangeiroEscolhido = false;
    DefinirTipoPessoa(0);
    chkAtivo->setChecked(true);
    for (TCampoTexto *campo : {txtDocumento, txtNomeLegal, txtNomeExibicao, txtTelefone, txtEmail})
        campo->clear();
    memObservacao->clear();
    lblDataCadastro->clear();
    // The grids are checked because DefinirEnderecos and DefinirContatos use them without a test
    // of their own.
    if (FGradeEnderecos) {
        DefinirEnderecos({});
        DefinirContatos({});
    }
    // Clearing the fields above runs their textChanged handlers. This last call leaves the timer
    // stopped and the list empty whatever they did.
    OcultarSugestoesPessoa();
}

// May be called only once CriarControles has made the grid.
void TfrmBasePessoa::DefinirEnderecos(const QList<TPessoaEndereco> &AEnderecos)
{
    FGradeEnderecos->Lista().Carregar(AEnderecos);
    FGradeEnderecos->Atualizar();
}

void TfrmBasePessoa::DefinirContatos(const QList<TPessoaContato> &AContatos)
{
    FGradeContatos->Lista().Carregar(AContatos);
    FGradeContatos->Atualizar();
}

// Returns a reference into the grid's own list, not a copy. Later edits or loads change what the
// caller sees, so copy whatever must stay fixed.
const QList<TPessoaEndereco> &TfrmBasePessoa::ObterEnderecos() const
{
    return FGradeEnderecos->Lista().Itens();
}

const QList<TPessoaContato> &TfrmBasePessoa::ObterContatos() const
{
    return FGradeContatos->Lista().Itens();
}

void TfrmBasePessoa::FocarNomeLegal()
{
    txtNomeLegal->setFocus();
}

// Name suggestions

void TfrmBasePessoa::NomeLegalAlterado()
{
    // Whatever the list shows belongs to the earlier text, so it goes at the first change, along
    // with any wait still running.
    OcultarSugestoesPessoa();
    if (FEstadoCrud != ecIncluindo)
        return;
    // Kept so the timer can tell whether the field still holds the text that started the wait.
    // "Auto" has four characters and starts none; "Autos" has five and does.
    FTextoSugestaoPendente = Trim(txtNomeLegal->text());
    // Every keystroke starts the wait again, so one request goes out per pause in typing.
    if (FTextoSugestaoPendente.size() >= MinimoSugestao)
        tmrPessoaSugestao->start();
}

void TfrmBasePessoa::tmrPessoaSugestaoTimer()
{
    // The timer repeats by default, so without this the same lookup would go out again at each
    // interval.
    tmrPessoaSugestao->stop();
    // The user may have saved or cancelled during the wait.
    if (FEstadoCrud != ecIncluindo)
        return;
    // The field is read again, and the lookup goes ahead only when it still matches the pending
    // text, ignoring case and outer spaces.
    const QString nome = Trim(txtNomeLegal->text());
    if (nome.size() >= MinimoSugestao &&
        QString::compare(nome, FTextoSugestaoPendente, Qt::CaseInsensitive) == 0)
        SugerirPessoasPorNome(nome);
}

// No search happens at this level: the text is ignored and the list closed. A page that does look
// people up hands its results to ExibirSugestoesPessoa.
void TfrmBasePessoa::SugerirPessoasPorNome(const QString &ATexto)
{
    Q_UNUSED(ATexto);
    OcultarSugestoesPessoa();
}

QString TfrmBasePessoa::TextoSituacaoSugestao(TPessoaSituacaoLocalizacao ASituacao) const
{
    return TextoSituacaoPessoa(FNomePapel, ASituacao);
}

// Fills the list and places it under ACampo, or under the legal name when ACampo is null. Row n
// always shows element n of FSugestoesPessoa, which is how UsarSugestaoDaLinha finds the person
// again.
void TfrmBasePessoa::ExibirSugestoesPessoa(const QList<TPessoaSugestao> &ASugestoes, TCampoTexto *ACampo)
{
    FSugestoesPessoa = ASugestoes;
    // Results can arrive after the entry has ended; they are then dropped, just as an empty answer
    // closes the list.
    if (FEstadoCrud != ecIncluindo || ASugestoes.isEmpty()) {
        OcultarSugestoesPessoa();
        return;
    }
    // While this is set, the cellClicked handler ignores the grid, so a half-filled row cannot be
    // chosen.
    FPreenchendoSugestoesPessoa = true;
    grdSugestaoPessoa->clearContents();
    grdSugestaoPessoa->setRowCount(static_cast<int>(ASugestoes.size()));
    for (int linha = 0; linha < ASugestoes.size(); ++linha) {
        const TPessoaSugestao &sugestao = ASugestoes.at(linha);
        const QString documento = FormatarDocumento(sugestao.CPFouCNPJ, sugestao.DocumentoEstrangeiro);
        // One text per column, in the order of the headers. The city is passed twice so that it
        // still shows when the state is empty.
        const QStringList textos{sugestao.NomeLegal, sugestao.NomeExibicao,
                                 documento.isEmpty() ? QStringLiteral("Sem documento") : documento,
                                 TextoCidadeUF(sugestao.Cidade, sugestao.UF, sugestao.Cidade),
                                 TextoSituacaoSugestao(sugestao.Situacao)};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            grdSugestaoPessoa->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
    }
    // Makes the first row current, so Enter pressed in the name field takes the first suggestion.
    grdSugestaoPessoa->setCurrentCell(0, 0);
    FPreenchendoSugestoesPessoa = false;
    TCampoTexto *campo = ACampo ? ACampo : txtNomeLegal;
    // Remembered so that UsarSugestaoDaLinha can return the focus to the field the list was opened
    // for.
    FCampoSugestoes = campo;
    // The panel is a child of the edit area, so the field's lower left corner is converted to that
    // area's coordinates.
    const QPoint posicao = campo->mapTo(AreaEdicao(), QPoint(0, campo->height()));
    // The designed width at least, and as far as the edit area reaches: the fitted columns then have the
    // room a name, a document, a city and the situation need.
    const int direita = AreaEdicao()->width() - MargemDireitaSugestoes;
    // With an edit area 1200 wide and the field at x 24, the right limit is 1176 and the width
    // 1152. With an area of 900 only 852 would be left, so the minimum of 909 applies.
    pnlSugestaoPessoa->setGeometry(posicao.x(), posicao.y(),
                                   std::max(LarguraSugestoes, direita - posicao.x()), AlturaSugestoes);
    // The sections are in the same area and could otherwise cover the panel.
    pnlSugestaoPessoa->raise();
    pnlSugestaoPessoa->show();
}

// Closes the list, cancels the pending wait and forgets the suggestions. It may run before
// CriarControles has made the timer and the panel, hence the two checks. FCampoSugestoes keeps its
// value.
void TfrmBasePessoa::OcultarSugestoesPessoa()
{
    if (tmrPessoaSugestao)
        tmrPessoaSugestao->stop();
    if (!pnlSugestaoPessoa)
        return;
    pnlSugestaoPessoa->hide();
    FPreenchendoSugestoesPessoa = true;
    grdSugestaoPessoa->clearContents();
    grdSugestaoPessoa->setRowCount(0);
    FPreenchendoSugestoesPessoa = false;
    FSugestoesPessoa.clear();
}

bool TfrmBasePessoa::SugestoesVisiveis() const
{
    // isVisibleTo asks whether the panel would show if the page did, so the answer does not depend
    // on the page itself being on screen.
    return pnlSugestaoPessoa && pnlSugestaoPessoa->isVisibleTo(this) && !FSugestoesPessoa.isEmpty();
}

void TfrmBasePessoa::UsarSugestaoDaLinha(int ALinha)
{
    // currentRow gives -1 when no row is current, so a negative index is an ordinary case here.
    if (ALinha < 0 || ALinha >= FSugestoesPessoa.size())
        return;
    // A copy, not a reference: closing the list on the next line clears FSugestoesPessoa, and a
    // reference into it would dangle.
    const TPessoaSugestao sugestao = FSugestoesPessoa.at(ALinha);
    FecharSugestoesPara(FCampoSugestoes ? FCampoSugestoes : txtNomeLegal);
    UsarPessoaSugerida(sugestao);
}

// Closes the list and moves the focus to ACampo only when it was inside the panel; focus held
// anywhere else stays there.
void TfrmBasePessoa::FecharSugestoesPara(TCampoTexto *ACampo)
{
    // Qt hands the focus of a hidden control to the next one of the whole window, often outside the page
    // (the side menu), where the page's keys no longer arrive: it moves to the field before the list goes.
    if (pnlSugestaoPessoa->isAncestorOf(QApplication::focusWidget()))
        ACampo->setFocus(Qt::OtherFocusReason);
    OcultarSugestoesPessoa();
}

void TfrmBasePessoa::KeyDown(QKeyEvent *AEvento)
{
    // The suggestion list takes its keys before the form turns Enter into Tab or Esc cancels the edit.
    QWidget *foco = QApplication::focusWidget();
    // The keypad modifier is left out on purpose of the test, so Enter on the numeric keypad still
    // counts as a plain Enter.
    const bool semModificadores =
        !(AEvento->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
    const bool enter = AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter;
    // With the focus still in the name field, Down enters the list, Enter takes the current row,
    // or the first when there is none, and Esc closes the list. Accepting the event and returning
    // keeps the base form from acting on the same key.
    if (foco == txtNomeLegal && SugestoesVisiveis()) {
        if (AEvento->key() == Qt::Key_Down && semModificadores) {
            grdSugestaoPessoa->setCurrentCell(0, 0);
            grdSugestaoPessoa->setFocus();
            AEvento->accept();
            return;
        }
        if (enter && semModificadores) {
            const int linha = grdSugestaoPessoa->currentRow();
            UsarSugestaoDaLinha(linha < 0 ? 0 : linha);
            AEvento->accept();
            return;
        }
        // Closes only the list and leaves the edit open. With the list gone, a second Esc passes
        // through to the base form.
        if (AEvento->key() == Qt::Key_Escape) {
            OcultarSugestoesPessoa();
            AEvento->accept();
            return;
        }
    }
    // Inside the list, Enter counts with or without modifiers. Esc puts the focus back in the
    // legal name; other keys go on to the base form.
    if (foco == grdSugestaoPessoa) {
        if (enter) {
            UsarSugestaoDaLinha(grdSugestaoPessoa->currentRow());
            AEvento->accept();
            return;
        }
        if (AEvento->key() == Qt::Key_Escape) {
            FecharSugestoesPara(txtNomeLegal);
            AEvento->accept();
            return;
        }
    }
    TfrmCadastro::KeyDown(AEvento);
}

// The form already watches the application's events (its key preview), so the focus changes of the document,
// the legal name and the suggestion list arrive here once, without filters of their own.
bool TfrmBasePessoa::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // Focus events can arrive while the page is still being built, so nothing is examined before
    // it is ready.
    if (AEvento->type() == QEvent::FocusOut && Pronto()) {
        // The event type was tested just above, which makes the cast valid. The flag is true when
        // DeixouOCampo does not regard this loss of focus as leaving the field.
        const bool trocaDeJanela = !DeixouOCampo(*static_cast<QFocusEvent *>(AEvento));
        if ((AObjeto == txtNomeLegal || AObjeto == grdSugestaoPessoa) && SugestoesVisiveis())
            // The focus may be on its way into the list: decide once it arrived.
            QTimer::singleShot(0, this, [this] {
                if (QApplication::focusWidget() != grdSugestaoPessoa)
                    OcultarSugestoesPessoa();
            });
        // A page being hidden or closed checks nothing.
        if (AObjeto == txtDocumento && !trocaDeJanela && EmEdicao() && isVisible()) {
            // Qt has already recorded the new focus when FocusOut arrives, so this is the control
            // being entered. Going to the cancel or back button skips the document check, since
            // the user is on the way out of the edit.
            QWidget *destino = QApplication::focusWidget();
            if (destino != btnCancelar && destino != btnVoltar)
                VerificarDocumento();
        }
    }
    // Nothing is consumed here: the base form still gets each event for its own key handling.
    return TfrmCadastro::eventFilter(AObjeto, AEvento);
}
