/*
 * Runs the page that lists, shows, edits and saves users with their access to companies. The
 * constructor reads the options that may be granted, and the rows of the company and profile lists
 * are indexes into them. MostrarRegistro copies a user's links into FAcessos and fills the
 * controls from there. Each click on an access control is written to FAcessos first and the lists
 * are then redrawn from it, so FAcessos, not the widgets, holds what GravarRegistro sends.
 * FAtualizandoAcessos keeps the handlers quiet while the page itself changes those controls.
 */
#include "people/pages/usuario_form.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_senha.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "people/pages/editores_pagina.h"
#include "people/person/pessoa_fonte_pesquisa.h"

#include <QLabel>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

constexpr int AlturaItemLista = 25;

// The company list: a click on a company's name selects it, so its units, profiles and channel show, and
// only its box grants or withdraws it. A click on the text of the other check lists toggles the item; here
// that would drop a company's link, with its units and profiles, each time a person looked at it.
class TListaEmpresasAcesso final : public TCampoListaMarcacao
{
public:
    using TCampoListaMarcacao::TCampoListaMarcacao;

protected:
    // A press beside the box goes straight to QListWidget, past TCampoListaMarcacao's own handler,
    // so the row is selected by Qt's usual rules and the toggle on text never runs.
    void mousePressEvent(QMouseEvent *AEvento) override
    {
        if (NaCaixa(AEvento->position().toPoint()))
            TCampoListaMarcacao::mousePressEvent(AEvento);
        else
            QListWidget::mousePressEvent(AEvento);
    }

    // Qt delivers the second press of a quick pair as a double click, not as a press, so the same
    // split is needed here; without it two fast clicks on a name would reach the base's handling.
    void mouseDoubleClickEvent(QMouseEvent *AEvento) override
    {
        if (NaCaixa(AEvento->position().toPoint()))
            TCampoListaMarcacao::mouseDoubleClickEvent(AEvento);
        else
            QListWidget::mouseDoubleClickEvent(AEvento);
    }

private:
    bool NaCaixa(const QPoint &APosicao) const
    {
        // With high contrast on, the system's own indicator takes the clicks on the box.
        if (AltoContrasteAtivo())
            return false;
        const QListWidgetItem *item = itemAt(APosicao);
        // The event position, itemAt and visualItemRect share viewport coordinates, so scrolling
        // needs no correction. A point below the last row has no item and counts as outside. With
        // a row starting at 0 and an area 30 wide, x = 29 is on the box and x = 30 is on the name.
        return item && APosicao.x() < visualItemRect(item).left() + LarguraAreaMarcacao();
    }
};

// A check list under its caption in the access section.
template<class TLista = TCampoListaMarcacao>
TLista *CriarListaMarcacaoUsuario(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX,
                                  int ALargura)
{
    // Caption and list sit at the same heights for each of the three lists, so only the horizontal
    // place and the width are left to the caller.
    CriarRotuloEditor(AConteudo, ANome, ARotulo, AX, 8, ALargura);
    auto *lista = Nomeado(new TLista(AConteudo), ANome);
    lista->setGeometry(AX, 32, ALargura, 200);
    return lista;
}

// Replaces the list's items with ATextos, each checked as AMarcado says, without its signals.
void PreencherLista(TCampoListaMarcacao *ALista, const QStringList &ATextos,
                    const std::function<bool(int)> &AMarcado)
{
    // Clearing and adding would otherwise announce selection changes to the page in the middle of
    // the refill. Only the list's own signals are held back; its model still updates the view.
    // Clearing also loses the selection, which a caller that needs it must put back.
    const QSignalBlocker bloqueio(ALista);
    ALista->setUpdatesEnabled(false);
    ALista->clear();
    // AMarcado receives the position in ATextos, so the texts must come in the same order as the
    // options the caller looks up by that index.
    for (int indice = 0; indice < ATextos.size(); ++indice) {
        auto *item = new QListWidgetItem(ATextos.at(indice));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(AMarcado(indice) ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, AlturaItemLista));
        // The list owns the item from here on and deletes it at the next clear(), so no pointer to
        // an item may be kept across a refill.
        ALista->addItem(item);
    }
    ALista->setUpdatesEnabled(true);
}

void EsvaziarLista(TCampoListaMarcacao *ALista)
{
    const QSignalBlocker bloqueio(ALista);
    ALista->clear();
}

} // namespace

TUsuarioForm::TUsuarioForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TUsuario>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FColaboradorFonte(std::make_shared<TPessoaFontePesquisa>(
          AHTTP, AContexto, QStringLiteral("/usuarios/opcoes-colaboradores"), true))
{
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    TTextosCadastro textos;
    textos.TituloSingular = QStringLiteral("Usuário");
    textos.NovoRegistro = QStringLiteral("Novo usuário");
    textos.SelecioneRegistro = QStringLiteral("Selecione um usuário.");
    textos.SelecioneParaAbrir = QStringLiteral("Selecione um usuário para abrir.");
    textos.CarregadosNaPagina = QStringLiteral("%d usuário(s) carregado(s) na página %d.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum usuário encontrado.");
    DefinirTextos(textos);
    using C = TColunaCadastro<TUsuario>;
    DefinirColunas(
        {C::Codigo(QStringLiteral("ID"), 80), C::TextoDe(QStringLiteral("Login"), 180, &TUsuario::Login),
         C::TextoDe(QStringLiteral("Nome"), 250, &TUsuario::NomeExibicao),
         C::TextoDe(QStringLiteral("E-mail"), 300, &TUsuario::Email),
         C::SeloDe(QStringLiteral("Ativo"), 80, &TUsuario::Ativo),
         C::Selo(
             QStringLiteral("Bloqueado"), 110,
             [](const TUsuario &AUsuario) {
                 return AUsuario.Bloqueado ? QStringLiteral("Sim") : QStringLiteral("Não");
             },
             [](const TUsuario &AUsuario) { return AUsuario.Bloqueado; }, 17, 18),
         C::Selo(
             QStringLiteral("Admin"), 80,
             [](const TUsuario &AUsuario) {
                 return AUsuario.AdministradorSistema ? QStringLiteral("Sim") : QStringLiteral("Não");
             },
             [](const TUsuario &AUsuario) { return AUsuario.AdministradorSistema; }, 11, 12)},
        2);
    // What may be granted is read once; an error here stops the page from opening.
    const TUsuarioOpcoesAcesso opcoes = FAPI.ListarOpcoesAcesso();
    // Both option lists are set here and keep their order for the page's life. Handlers turn a row
    // number back into a company or profile id through them, so reordering them later without
    // refilling the lists would grant the wrong one.
    FOpcoesAcesso = opcoes.Empresas;
    FOpcoesPerfis = opcoes.Perfis;
}

// Static, so the page can be described without being built and without the request for the access
// options that building it makes.
TDescritorPagina TUsuarioForm::Descritor()
{
    TDescritorPagina descritor{QStringLiteral("usuarios"), QStringLiteral("Usuários"),
                               QStringLiteral("USUARIO")};
    descritor.SemExclusao = true;
    return descritor;
}

// Signals are connected at the end, once every control exists, because one handler touches several
// of them: selecting a company alone refills two lists, two boxes and the combo.
void TUsuarioForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    // Users are never deleted: no button, no key.
    OcultarAcao(acExcluir);
    CriarFiltrosCadastro(QStringLiteral("Pesquisar"),
                         QStringLiteral("Informe um texto e pressione F5 para pesquisar."), 0, false);

    FSecaoDados = CriarSecaoEdicao(QStringLiteral("Dados"), QStringLiteral("Dados do usuário"), 256);
    QWidget *dados = FSecaoDados.Conteudo;
    fraColaborador =
        CriarPesquisa(dados, "fraColaborador", QStringLiteral("Colaborador (opcional)"), 24, 8, 560);
    fraColaborador->Configurar(FColaboradorFonte,
                               CriarConfiguracaoPesquisaPessoa(QStringLiteral("Pesquisar colaboradores"),
                                                               QStringLiteral("Colaborador"), 1100, 620, 50));
    edtLogin = CriarEditor(dados, "edtLogin", QStringLiteral("Login"), 24, 76, 260);
    edtNomeExibicao = CriarEditor(dados, "edtNomeExibicao", QStringLiteral("Nome exibição"), 308, 76, 516);
    edtEmail = CriarEditor(dados, "edtEmail", QStringLiteral("E-mail"), 24, 144, 400);
    edtSenhaInicial = CriarEditor(dados, "edtSenhaInicial", QStringLiteral("Senha inicial"), 448, 144, 376);
    ConfigurarCampoSenha(edtSenhaInicial);
    // The four boxes share one row and differ in place and width, with a gap of 16 between them:
    // chkAtivo covers 24 to 194 and chkBloqueado starts at 210. The last one ends at 562 + 262 =
    // 824, the right edge that the editors above also end on.
    const auto criarMarcacao = [dados](const char *ANome, const QString &ATexto, int AX, int ALargura) {
        auto *marcacao = Nomeado(new TCampoMarcacao(ATexto, dados), ANome);
        marcacao->setGeometry(AX, 216, ALargura, 24);
        return marcacao;
    };
    chkAtivo = criarMarcacao("chkAtivo", QStringLiteral("Usuário ativo"), 24, 170);
    chkBloqueado = criarMarcacao("chkBloqueado", QStringLiteral("Bloqueado"), 210, 140);
    chkPrimeiroAcesso = criarMarcacao("chkPrimeiroAcesso", QStringLiteral("Primeiro acesso"), 366, 180);
    chkAdministradorSistema =
        criarMarcacao("chkAdministradorSistema", QStringLiteral("Administrador do sistema"), 562, 262);

    FSecaoAcesso = CriarSecaoEdicao(QStringLiteral("Acesso"),
                                    QStringLiteral("Empresas, unidades e perfis de acesso"), 372);
    QWidget *acesso = FSecaoAcesso.Conteudo;
    // On the ruler: the companies over six columns (a legal name and a display name read in two lines),
    // the units and the profiles, short names, over three each.
    clbEmpresa = CriarListaMarcacaoUsuario<TListaEmpresasAcesso>(acesso, "clbEmpresa",
                                                                 QStringLiteral("Empresas"), 24, 388);
    // The lists are 24 apart: the companies end at 24 + 388 = 412 and the units start at 436, the
    // units end at 618 and the profiles start at 642, ending at 824. A change to one width has to
    // be made up in the others.
    clbUnidade = CriarListaMarcacaoUsuario(acesso, "clbUnidade", QStringLiteral("Unidades"), 436, 182);
    clbPerfil = CriarListaMarcacaoUsuario(acesso, "clbPerfil", QStringLiteral("Perfis"), 642, 182);
    chkEmpresaPadrao =
        Nomeado(new TCampoMarcacao(QStringLiteral("Empresa padrão"), acesso), "chkEmpresaPadrao");
    chkEmpresaPadrao->setGeometry(24, 248, 200, 24);
    chkAcessoTodasUnidades = Nomeado(new TCampoMarcacao(QStringLiteral("Acesso a todas as unidades"), acesso),
                                     "chkAcessoTodasUnidades");
    chkAcessoTodasUnidades->setGeometry(436, 248, 388, 24);
    CriarRotuloEditor(acesso, "cmbCanalVenda", QStringLiteral("Canal de venda"), 24, 284, 360);
    cmbCanalVenda = Nomeado(new TCampoLista(acesso), "cmbCanalVenda");
    cmbCanalVenda->setGeometry(24, 308, 360, 36);
    QLabel *ajuda = CriarTextoAjuda(acesso, "lblCanalVendaAjuda",
                                    QStringLiteral("De onde as vendas deste usuário começam. Em branco, elas "
                                                   "começam no canal padrão da empresa."));
    ajuda->setGeometry(408, 304, 416, 44);

    // The selection, not the current row: a click on the name of the row the keyboard made current without
    // selecting it selects the company without moving the current row.
    connect(clbEmpresa, &QListWidget::itemSelectionChanged, this, [this] { clbEmpresaClick(); });
    // The item is passed on as its row, since the handlers need an index into the options and not
    // the text.
    connect(clbEmpresa, &TCampoListaMarcacao::CliqueMarcacao, this,
            [this](QListWidgetItem *AItem) { clbEmpresaClickCheck(clbEmpresa->row(AItem)); });
    connect(clbUnidade, &TCampoListaMarcacao::CliqueMarcacao, this,
            [this](QListWidgetItem *AItem) { clbUnidadeClickCheck(clbUnidade->row(AItem)); });
    connect(clbPerfil, &TCampoListaMarcacao::CliqueMarcacao, this,
            [this](QListWidgetItem *AItem) { clbPerfilClickCheck(clbPerfil->row(AItem)); });
    // Only the user's clicks: the page sets these boxes itself while it shows a company.
    connect(chkEmpresaPadrao, &QCheckBox::clicked, this, [this] { chkEmpresaPadraoClick(); });
    connect(chkAcessoTodasUnidades, &QCheckBox::clicked, this, [this] { chkAcessoTodasUnidadesClick(); });
    // activated comes only from the user's choice, not from a selection made in code, and it comes
    // even when the entry already shown is chosen again.
    connect(cmbCanalVenda, &QComboBox::activated, this, [this] { cmbCanalVendaChange(); });
    DefinirCampoInicial(fraColaborador->CampoCodigo());
}

void TUsuarioForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
    CriarRegua(FSecaoAcesso.Conteudo);
    AplicarVisualBotao(fraColaborador->BotaoPesquisar(), false, false);
    // The list speaks of its records, not in the page's caption; the first words given are the ones kept.
    ConfigurarVisualConsulta(QStringLiteral("Usuários"), QStringLiteral("usuários"));
}

int TUsuarioForm::EmpresaSelecionada() const
{
    // A row can be current without being selected, and then this list is empty. The resulting -1
    // fails EmpresaValida, which is how the handlers of the other access controls come to do
    // nothing without a company.
    const QList<QListWidgetItem *> selecionados = clbEmpresa->selectedItems();
    return selecionados.isEmpty() ? -1 : clbEmpresa->row(selecionados.first());
}

void TUsuarioForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    AtualizarHabilitacao(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

// Joins the edit state with what is selected. While an existing user is edited with no company
// selected, the user's fields and the company list are enabled, but the password, both company
// boxes, the channel, the units and the profiles are not. Selecting a company then enables all of
// these except the password, and the units only if the company isn't open in full.
void TUsuarioForm::AtualizarHabilitacao(bool AHabilitar)
{
    const bool empresa = EmpresaSelecionada() >= 0;
    for (QWidget *controle : std::initializer_list<QWidget *>{
             fraColaborador, edtLogin, edtNomeExibicao, edtEmail, chkAtivo, chkBloqueado, chkPrimeiroAcesso,
             chkAdministradorSistema, clbEmpresa})
        controle->setEnabled(AHabilitar);
    edtSenhaInicial->setEnabled(AHabilitar && FEstadoCrud == ecIncluindo);
    for (QWidget *controle :
         std::initializer_list<QWidget *>{chkEmpresaPadrao, chkAcessoTodasUnidades, cmbCanalVenda, clbPerfil})
        controle->setEnabled(AHabilitar && empresa);
    // With access to every unit the list shows all units checked, and single choices would mean
    // nothing, so it is locked. The box is read, not the link, so the box must be up to date
    // before this runs.
    clbUnidade->setEnabled(AHabilitar && empresa && !chkAcessoTodasUnidades->isChecked());
}

// Leaves no company selected; ReconstruirEmpresas is the variant that puts the selection back. A
// legal name "Alfa Ltda" with the display name "Alfa" reads "Alfa Ltda (Alfa)", and a blank
// display name leaves the legal name alone.
void TUsuarioForm::PreencherEmpresas()
{
    // The earlier value is restored instead of false, so a refill nested in another one doesn't
    // switch the handlers back on too early.
    const bool anterior = FAtualizandoAcessos;
    FAtualizandoAcessos = true;
    QStringList textos;
    for (const TUsuarioOpcaoEmpresaAcesso &empresa : std::as_const(FOpcoesAcesso))
        textos.append(Trim(empresa.NomeExibicao).isEmpty() ? empresa.NomeLegal
                                                           : empresa.NomeLegal + QStringLiteral(" (") +
                                                                 empresa.NomeExibicao + QStringLiteral(")"));
    PreencherLista(clbEmpresa, textos, [this](int AIndice) {
        return FAcessos.EmpresaMarcada(FOpcoesAcesso.at(AIndice).IdEmpresa);
    });
    FAtualizandoAcessos = anterior;
}

void TUsuarioForm::PreencherUnidades(int AIndice)
{
    if (!EmpresaValida(AIndice)) {
        EsvaziarLista(clbUnidade);
        return;
    }
    const TUsuarioOpcaoEmpresaAcesso &empresa = FOpcoesAcesso.at(AIndice);
    QStringList textos;
    for (const TUsuarioOpcaoUnidadeAcesso &unidade : empresa.Unidades)
        textos.append(unidade.Codigo + QStringLiteral(" - ") + unidade.Nome);
    // The reference to the company is good only while FOpcoesAcesso stays unchanged; that holds
    // because PreencherLista calls the function before it returns and doesn't keep it.
    PreencherLista(clbUnidade, textos, [this, &empresa](int AItem) {
        return FAcessos.UnidadeMarcada(empresa.IdEmpresa, empresa.Unidades.at(AItem).IdUnidade);
    });
    // A click on a company changes what may be edited without passing through
    // AplicarSomenteLeitura, so the edit state is worked out again here from FEstadoCrud.
    AtualizarHabilitacao(FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando);
}

// The names are the same for every company, as the profiles aren't tied to one; only the checks
// differ, being looked up for the company at AIndice.
void TUsuarioForm::PreencherPerfis(int AIndice)
{
    if (!EmpresaValida(AIndice)) {
        EsvaziarLista(clbPerfil);
        return;
    }
    const int idEmpresa = FOpcoesAcesso.at(AIndice).IdEmpresa;
    QStringList textos;
    for (const TUsuarioOpcaoPerfilAcesso &perfil : std::as_const(FOpcoesPerfis))
        textos.append(perfil.Nome);
    PreencherLista(clbPerfil, textos, [this, idEmpresa](int AItem) {
        return FAcessos.PerfilMarcado(idEmpresa, FOpcoesPerfis.at(AItem).IdPerfil);
    });
    AtualizarHabilitacao(FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando);
}

void TUsuarioForm::PreencherCanais(int AIndice)
{
    const QSignalBlocker bloqueio(cmbCanalVenda);
    if (!EmpresaValida(AIndice)) {
        cmbCanalVenda->clear();
        return;
    }
    // The entry with id 0 stands first and means that no channel of its own is set. For channels 4
    // and 7 the combo holds 0, 4 and 7; a link with channel 7 selects the last one, and a company
    // without a link selects 0.
    QList<TComboSelecaoPorIdItem> itens{{0, QStringLiteral("(canal padrão da empresa)")}};
    for (const TUsuarioOpcaoCanalVenda &canal : FOpcoesAcesso.at(AIndice).Canais)
        itens.append({canal.IdCanal, canal.Descricao});
    PreencherComboPorId(cmbCanalVenda, itens);
    const TUsuarioVinculoEmpresa *vinculo = FAcessos.Acesso(FOpcoesAcesso.at(AIndice).IdEmpresa);
    SelecionarComboPorId(cmbCanalVenda, vinculo ? vinculo->IdCanalVenda : 0);
}

// Only shows the company at AIndice: it neither changes FAcessos nor moves the list's selection.
// Both boxes are cleared first, so a company without a link shows them unchecked. They are set
// before PreencherUnidades because the enabling it ends with reads chkAcessoTodasUnidades. Each
// way out must restore the flag, or the handlers would stay silent.
void TUsuarioForm::SelecionarEmpresa(int AIndice)
{
    const bool anterior = FAtualizandoAcessos;
    FAtualizandoAcessos = true;
    chkEmpresaPadrao->setChecked(false);
    chkAcessoTodasUnidades->setChecked(false);
    if (!EmpresaValida(AIndice)) {
        EsvaziarLista(clbUnidade);
        EsvaziarLista(clbPerfil);
        FAtualizandoAcessos = anterior;
        return;
    }
    if (const TUsuarioVinculoEmpresa *vinculo = FAcessos.Acesso(FOpcoesAcesso.at(AIndice).IdEmpresa)) {
        chkEmpresaPadrao->setChecked(vinculo->EmpresaPadrao);
        chkAcessoTodasUnidades->setChecked(vinculo->AcessoTodasUnidades);
    }
    PreencherCanais(AIndice);
    PreencherPerfis(AIndice);
    PreencherUnidades(AIndice);
    FAtualizandoAcessos = anterior;
}

// The refill drops the selection, and the handlers find their company through it, so it is put
// back on the same row. setCurrentRow also selects and so signals; without the flag,
// clbEmpresaClick would refill the unit and profile lists while a click on one of their items is
// still being handled.
void TUsuarioForm::ReconstruirEmpresas(int AIndice)
{
    PreencherEmpresas();
    const bool anterior = FAtualizandoAcessos;
    FAtualizandoAcessos = true;
    clbEmpresa->setCurrentRow(AIndice);
    FAtualizandoAcessos = anterior;
}

// Runs on any change of selection, by keyboard as well as by mouse. Nothing selected arrives as -1
// and empties the unit and profile lists.
void TUsuarioForm::clbEmpresaClick()
{
    if (!FAtualizandoAcessos)
        SelecionarEmpresa(EmpresaSelecionada());
}

// The item already carries its new state when this runs, so the company list needs no refill. The
// details do: unchecking has just dropped the link, and units, profiles and channel must stop
// showing it.
void TUsuarioForm::clbEmpresaClickCheck(int AIndice)
{
    if (FAtualizandoAcessos || !EmpresaValida(AIndice))
        return;
    FAcessos.MarcarEmpresa(FOpcoesAcesso.at(AIndice).IdEmpresa,
                           clbEmpresa->item(AIndice)->checkState() == Qt::Checked);
    SelecionarEmpresa(AIndice);
}

void TUsuarioForm::clbUnidadeClickCheck(int AItem)
{
    // The company is checked before its units are counted, since at() must not be given -1. The
    // unit's row is valid only within the selected company's own list.
    const int empresa = EmpresaSelecionada();
    if (FAtualizandoAcessos || !EmpresaValida(empresa) || AItem < 0 ||
        AItem >= FOpcoesAcesso.at(empresa).Unidades.size())
        return;
    FAcessos.MarcarUnidade(FOpcoesAcesso.at(empresa).IdEmpresa,
                           FOpcoesAcesso.at(empresa).Unidades.at(AItem).IdUnidade,
                           clbUnidade->item(AItem)->checkState() == Qt::Checked);
    // Checking a unit may have created the company's link, so the company list is redrawn to show
    // it checked.
    ReconstruirEmpresas(empresa);
}

// Follows the unit handler, but the row is bounded by the profiles common to all companies.
// Checking a profile of a company without a link creates an active link that has no unit yet, and
// GravarRegistro refuses it until a unit or access to all units is given.
void TUsuarioForm::clbPerfilClickCheck(int AItem)
{
    const int empresa = EmpresaSelecionada();
    if (FAtualizandoAcessos || !EmpresaValida(empresa) || AItem < 0 || AItem >= FOpcoesPerfis.size())
        return;
    FAcessos.MarcarPerfil(FOpcoesAcesso.at(empresa).IdEmpresa, FOpcoesPerfis.at(AItem).IdPerfil,
                          clbPerfil->item(AItem)->checkState() == Qt::Checked);
    ReconstruirEmpresas(empresa);
}

void TUsuarioForm::chkEmpresaPadraoClick()
{
    const int empresa = EmpresaSelecionada();
    if (FAtualizandoAcessos || !EmpresaValida(empresa))
        return;
    FAcessos.DefinirEmpresaPadrao(FOpcoesAcesso.at(empresa).IdEmpresa, chkEmpresaPadrao->isChecked());
    ReconstruirEmpresas(empresa);
    // The boxes are read again from the link, so they show what FAcessos kept and not just what
    // was clicked.
    SelecionarEmpresa(empresa);
}

void TUsuarioForm::chkAcessoTodasUnidadesClick()
{
    const int empresa = EmpresaSelecionada();
    if (FAtualizandoAcessos || !EmpresaValida(empresa))
        return;
    FAcessos.DefinirAcessoTodasUnidades(FOpcoesAcesso.at(empresa).IdEmpresa,
                                        chkAcessoTodasUnidades->isChecked());
    // The box may have just granted a company that was only selected: the list shows it at once, so what
    // the save sends is what the person sees.
    ReconstruirEmpresas(empresa);
    // Checked, every unit shows as marked and the list is locked; unchecked, only the units the
    // link holds active stay marked and the list opens again.
    PreencherUnidades(empresa);
}

void TUsuarioForm::cmbCanalVendaChange()
{
    const int empresa = EmpresaSelecionada();
    if (FAtualizandoAcessos || !EmpresaValida(empresa))
        return;
    FAcessos.DefinirCanalVenda(FOpcoesAcesso.at(empresa).IdEmpresa, LerIdSelecionadoCombo(cmbCanalVenda));
    // As with "Acesso a todas as unidades": a channel may grant the company it was chosen for.
    ReconstruirEmpresas(empresa);
}

QList<TUsuario> TUsuarioForm::ListarRegistros(bool &ATemProximaPagina)
{
    const TUsuarioPagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Usuarios;
}

void TUsuarioForm::MostrarRegistro(const TUsuario &AUsuario)
{
    fraColaborador->DefinirGuardado(AUsuario.IdPessoa, AUsuario.NomePessoa);
    edtLogin->setText(AUsuario.Login);
    edtNomeExibicao->setText(AUsuario.NomeExibicao);
    edtEmail->setText(AUsuario.Email);
    // The password is never shown with a user; clearing it also removes one typed for another
    // record.
    edtSenhaInicial->clear();
    chkAtivo->setChecked(AUsuario.Ativo);
    chkBloqueado->setChecked(AUsuario.Bloqueado);
    chkPrimeiroAcesso->setChecked(AUsuario.PrimeiroAcesso);
    chkAdministradorSistema->setChecked(AUsuario.AdministradorSistema);
    // Replaces all links, with any unsaved change to them, and must come before the lists are
    // filled, since their checks are read from FAcessos. The edits that follow work on this copy
    // and leave AUsuario as it was.
    FAcessos.Definir(AUsuario.Empresas);
    PreencherEmpresas();
    // The first company's units, profiles and channel show while no company item is selected; they stay
    // disabled until one is clicked.
    SelecionarEmpresa(FOpcoesAcesso.isEmpty() ? -1 : 0);
}

void TUsuarioForm::LimparEditores()
{
    fraColaborador->Limpar();
    for (TCampoTexto *campo : {edtLogin, edtNomeExibicao, edtEmail, edtSenhaInicial})
        campo->clear();
    for (TCampoMarcacao *marcacao : {chkAtivo, chkBloqueado, chkPrimeiroAcesso, chkAdministradorSistema})
        marcacao->setChecked(false);
    // The links go first: PreencherEmpresas reads them, and in the other order the previous user's
    // companies would stay checked.
    FAcessos.Limpar();
    PreencherEmpresas();
    EsvaziarLista(clbUnidade);
    EsvaziarLista(clbPerfil);
}

// The defaults of a new user, active and at first access, are set after the base's preparation so
// that nothing it does to the editors can undo them.
void TUsuarioForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    chkAtivo->setChecked(true);
    chkPrimeiroAcesso->setChecked(true);
}

// Cancelling a new user empties the page, so no typed value or link is left behind; cancelling the
// edit of a stored one, with an id above 0, skips that. The state is read before the base's call,
// which ends the edit.
void TUsuarioForm::CancelarEdicao()
{
    if (FEstadoCrud != ecEditando || IdAtual() <= 0)
        LimparEditores();
    TfrmCadastro::CancelarEdicao();
}

// No return follows a refusal, so the method counts on RecusarNoCampo not coming back. The checks
// run in order and the first failure is the one reported; the password is required only for a new
// user.
TUsuario TUsuarioForm::GravarRegistro(bool AInclusao)
{
    if (Trim(edtLogin->text()).isEmpty())
        RecusarNoCampo(edtLogin, QStringLiteral("Informe o login do usuário."));
    if (Trim(edtEmail->text()).isEmpty())
        RecusarNoCampo(edtEmail, QStringLiteral("Informe o e-mail do usuário."));
    if (Trim(edtNomeExibicao->text()).isEmpty())
        RecusarNoCampo(edtNomeExibicao, QStringLiteral("Informe o nome de exibição do usuário."));
    if (AInclusao && Trim(edtSenhaInicial->text()).isEmpty())
        RecusarNoCampo(edtSenhaInicial, QStringLiteral("Informe a senha inicial do usuário."));
    // An active company without access to all units whose only unit was unchecked still holds that
    // entry, but inactive, so it is refused here. The rule belongs to no single field, hence the
    // null one.
    if (!FAcessos.CadaEmpresaComUnidade())
        RecusarNoCampo(nullptr,
                       QStringLiteral("Informe ao menos uma unidade para cada empresa sem acesso total."));
    TUsuarioGravacao dados;
    // Without an employee the id may be below 1, and anything negative is sent as 0: -1 becomes 0,
    // while 57 stays 57.
    dados.IdPessoa = std::max<qint64>(0, fraColaborador->ItemSelecionado().Id);
    dados.Login = edtLogin->text();
    dados.Email = edtEmail->text();
    dados.NomeExibicao = edtNomeExibicao->text();
    dados.SenhaInicial = edtSenhaInicial->text();
    dados.Ativo = chkAtivo->isChecked();
    dados.Bloqueado = chkBloqueado->isChecked();
    dados.PrimeiroAcesso = chkPrimeiroAcesso->isChecked();
    dados.AdministradorSistema = chkAdministradorSistema->isChecked();
    dados.Versao = VersaoLida();
    // Sends the whole set, including units and profiles kept as inactive and links to companies
    // that the options don't list and the page therefore doesn't show.
    dados.Empresas = FAcessos.Vinculos();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}
