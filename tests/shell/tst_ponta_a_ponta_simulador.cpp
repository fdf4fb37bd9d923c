// The whole road a person takes, against the API simulator instead of a scripted server: log in, pick the
// company and unit, see the menu the permissions allow, open and close tabs, lock and unlock, change the
// password, log out and log in again as another user.
#include "catalog/canal_venda_form.h"
#include "catalog/form_base_cadastro_simples.h"
#include "catalog/instituicao_financeira_form.h"
#include "catalog/paginas_catalogo.h"
#include "catalog/produto_atributo_form.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"
#include "shell/abas_frame.h"
#include "shell/alterar_senha_form.h"
#include "shell/bloqueio_tela_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "shell/menu_botao_frame.h"
#include "shell/menu_lateral_frame.h"
#include "shell/selecao_empresa_unidade_form.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/telas_teste.h"
#include "tools/api-simulator/simulador_api.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tst_ponta_a_ponta_simulador {

namespace {

// The dialog's text fields from top to bottom, as a person sees them.
QList<QLineEdit *> CamposDeTexto(QDialog *ADialogo)
{
    QList<QLineEdit *> campos;
    for (QLineEdit *campo : ADialogo->findChildren<QLineEdit *>())
        if (campo->isVisibleTo(ADialogo) && !qobject_cast<QComboBox *>(campo->parentWidget()))
            campos.append(campo);
    std::sort(campos.begin(), campos.end(), [ADialogo](QLineEdit *A, QLineEdit *B) {
        return A->mapTo(ADialogo, QPoint()).y() < B->mapTo(ADialogo, QPoint()).y();
    });
    return campos;
}

TBotao *BotaoComTexto(QDialog *ADialogo, const QString &ATexto)
{
    for (TBotao *botao : ADialogo->findChildren<TBotao *>())
        if (botao->text() == ATexto)
            return botao;
    return nullptr;
}

// What the dialogs showed cut or drawn over beyond the faults known for their class, each line led by the
// dialog's title; checked at each test's end.
QStringList GDefeitosNosDialogos;

// Fills the fields in order, presses the button and answers what the dialog decided.
std::function<int(QDialog *)> Preencher(const QStringList &ATextos, const QString &ABotao)
{
    return [ATextos, ABotao](QDialog *ADialogo) {
        ADialogo->show();
        for (const QString &defeito :
             DefeitosNaoConhecidos(QString::fromLatin1(ADialogo->metaObject()->className()),
                                   DefeitosDeDisposicaoMedidos(ADialogo)))
            GDefeitosNosDialogos.append(ADialogo->windowTitle() + QStringLiteral(": ") + defeito);
        const QList<QLineEdit *> campos = CamposDeTexto(ADialogo);
        if (campos.size() < ATextos.size())
            return -1;
        for (qsizetype i = 0; i < ATextos.size(); ++i) {
            campos.at(i)->setFocus();
            campos.at(i)->clear();
            QTest::keyClicks(campos.at(i), ATextos.at(i));
        }
        TBotao *botao = BotaoComTexto(ADialogo, ABotao);
        if (!botao || !botao->isEnabled())
            return -1;
        QTest::mouseClick(botao, Qt::LeftButton);
        return ADialogo->result();
    };
}

// Pictures of the screens as a person sees them, for a person to look at; nothing is asserted on pixels.
void SalvarNaGaleria(QWidget *ATela, const QString &ANome)
{
    ATela->grab().save(PastaGaleria() + ANome + QStringLiteral(".png"));
}

QStringList ChavesDoMenu(TMenuLateralFrame *AMenu)
{
    QStringList chaves;
    std::function<void(TMenuBotaoFrame *)> visitar = [&](TMenuBotaoFrame *AEntrada) {
        chaves.append(AEntrada->Codigo());
        for (TMenuBotaoFrame *filho : AEntrada->SubBotoes())
            visitar(filho);
    };
    for (TMenuBotaoFrame *entrada : AMenu->Entradas())
        visitar(entrada);
    return chaves;
}

// A page the registry opens under a menu key the operator may see.
class TPaginaClientes final : public TfrmFormBase
{
public:
    using TfrmFormBase::TfrmFormBase;
};

class TJanelaDeTeste final : public TJanelaPrincipalForm
{
public:
    using TJanelaPrincipalForm::TJanelaPrincipalForm;
    int ProgramaEncerrado = 0;

protected:
    void EncerrarPrograma() override { ++ProgramaEncerrado; }
};

} // namespace

class TTestePontaAPontaSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPastasProgramaTemporarias> FPastas;
    std::unique_ptr<TSimuladorAPI> FSimulador;

private Q_SLOTS:
    void initTestCase()
    {
        FPastas = std::make_unique<TPastasProgramaTemporarias>();

        FSimulador = std::make_unique<TSimuladorAPI>();
        FSimulador->Iniciar(0);

        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasShell();
        RegistrarPaginasCadastrosSimples();
        RegistrarPaginasCatalogoProdutos();
        RegistrarPaginasCadastrosComerciais();
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral("clientes"), QStringLiteral("Clientes"), true,
            [](const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
                return CriarFormulario<TPaginaClientes>(AContexto.Owner);
            });

        TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(
            {QStringLiteral("--api-local=") + QString::fromStdString(FSimulador->Origem())});
        CriarSessaoGerenciador(configuracao,
                               TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                                                      QStringLiteral("0.2.0"), 3));
    }

    // Every access dialog the road went through (login, first access, company and unit, lock, password
    // change) showed its captions whole and its controls apart.
    void init() { GDefeitosNosDialogos.clear(); }
    void cleanup() { QCOMPARE(GDefeitosNosDialogos, QStringList()); }

    void cleanupTestCase()
    {
        LiberarSessaoGerenciador();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FSimulador.reset();
        FPastas.reset();
    }

    void caminhoCompleto()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TSessaoGerenciador *sessao = SessaoGerenciador();

        // Login as the administrator, then the company and unit (two companies: the dialog is shown with the
        // default company and its first unit preselected).
        {
            std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
            dialogos->ResponderModal([](QDialog *ADialogo) {
                ADialogo->show();
                SalvarNaGaleria(ADialogo, QStringLiteral("login"));
                return Preencher({QStringLiteral("admin"), QStringLiteral("admin123")},
                                 QStringLiteral("Entrar"))(ADialogo);
            });
            QCOMPARE(ExecutarModal(login.get()), int(QDialog::Accepted));
        }
        QVERIFY(sessao->EstaAutenticado());
        QVERIFY(sessao->UsuarioEAdministradorSistema());
        dialogos->ResponderModal([](QDialog *ADialogo) {
            ADialogo->show();
            SalvarNaGaleria(ADialogo, QStringLiteral("selecao_empresa_unidade"));
            return Preencher({}, QStringLiteral("Continuar"))(ADialogo);
        });
        QVERIFY(TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
        QVERIFY(sessao->PossuiAcessoEContexto());
        QCOMPARE(sessao->NomeEmpresa().isEmpty(), false);

        std::unique_ptr<TJanelaDeTeste> janela(CriarFormulario<TJanelaDeTeste>());
        janela->resize(1280, 800);
        janela->show();
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_principal"));
        QCOMPARE(janela->Workspace()->QuantidadePaginas(), 1);
        QVERIFY(ChavesDoMenu(janela->MenuLateral()).contains(QStringLiteral("usuarios")));

        // Tabs: a registered page opens once; a key without a page opens nothing; the page closes.
        janela->AbrirPaginaDoMenu(QStringLiteral("clientes"));
        janela->AbrirPaginaDoMenu(QStringLiteral("Clientes"));
        janela->AbrirPaginaDoMenu(QStringLiteral("produtos"));
        QCOMPARE(janela->Workspace()->QuantidadePaginas(), 2);
        janela->Workspace()->FecharPagina(QStringLiteral("clientes"));
        QCOMPARE(janela->Workspace()->QuantidadePaginas(), 1);

        // A register from the menu: the brands list what the simulator holds, and a new brand is saved.
        janela->AbrirPaginaDoMenu(QStringLiteral("marcas-produto"));
        auto *marcas = qobject_cast<TfrmBaseCadastroSimples *>(
            janela->Workspace()->ConteudoPagina(QStringLiteral("marcas-produto")));
        QVERIFY(marcas);
        marcas->btnPesquisarClick();
        auto *grade = marcas->findChild<QTableWidget *>();
        QVERIFY(grade);
        QStringList descricoes;
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            if (grade->item(linha, 1))
                descricoes.append(grade->item(linha, 1)->text());
        QVERIFY2(descricoes.contains(QStringLiteral("Tramontina")), qPrintable(descricoes.join(u',')));
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_marcas"));
        marcas->btnNovoClick();
        auto *descricao = marcas->findChild<TCampoTexto *>(QStringLiteral("edtDescricao"));
        QVERIFY(descricao);
        descricao->setText(QStringLiteral("Marca da Casa"));
        marcas->btnSalvarClick();
        QVERIFY(marcas->IdAtual() > 0);
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_marca_salva"));
        QCOMPARE(marcas->EstadoCrud(), ecVisualizando);
        janela->Workspace()->FecharPagina(QStringLiteral("marcas-produto"));

        // An attribute from the menu: its second option moved up, its last one deleted, saved in one request.
        janela->AbrirPaginaDoMenu(QStringLiteral("atributos-produto"));
        auto *atributos = qobject_cast<TProdutoAtributoForm *>(
            janela->Workspace()->ConteudoPagina(QStringLiteral("atributos-produto")));
        QVERIFY(atributos);
        atributos->btnPesquisarClick();
        const auto linhaCor =
            std::find_if(atributos->Registros().begin(), atributos->Registros().end(),
                         [](const TProdutoAtributo &A) { return A.Codigo == QStringLiteral("COR"); });
        QVERIFY(linhaCor != atributos->Registros().end());
        atributos->findChild<QTableWidget *>(QStringLiteral("grdResultados"))
            ->setCurrentCell(static_cast<int>(linhaCor - atributos->Registros().begin()), 0);
        atributos->btnEditarClick();
        QCOMPARE(atributos->EstadoCrud(), ecEditando);
        atributos->grdOpcoes->setCurrentCell(1, 0);
        atributos->btnSubirOpcaoClick();
        atributos->grdOpcoes->setCurrentCell(2, 0);
        dialogos->ResponderSim();
        atributos->btnExcluirOpcaoClick();
        atributos->btnSalvarClick();
        QCOMPARE(atributos->EstadoCrud(), ecVisualizando);
        QStringList opcoes;
        for (const TProdutoAtributoOpcao &opcao : atributos->RegistroAtual()->Opcoes)
            opcoes.append(opcao.Codigo + QLatin1Char(':') + QString::number(opcao.Ordem));
        QCOMPARE(opcoes, (QStringList{QStringLiteral("VM:1"), QStringLiteral("AZ:2")}));
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_atributo_salvo"));
        janela->Workspace()->FecharPagina(QStringLiteral("atributos-produto"));

        // A channel whose price table became inactive, edited with the keyboard and saved: it keeps the
        // table.
        janela->AbrirPaginaDoMenu(QStringLiteral("canais-venda"));
        auto *canais = qobject_cast<TCanalVendaForm *>(
            janela->Workspace()->ConteudoPagina(QStringLiteral("canais-venda")));
        QVERIFY(canais);
        TeclaNaPagina(canais, Qt::Key_F5);
        const auto feira =
            std::find_if(canais->Registros().begin(), canais->Registros().end(), [](const TCanalVenda &C) {
                return C.Descricao == QStringLiteral("Feira de verão");
            });
        QVERIFY(feira != canais->Registros().end());
        const int tabelaFeira = feira->IdTabelaPreco;
        canais->findChild<QTableWidget *>(QStringLiteral("grdResultados"))
            ->setCurrentCell(static_cast<int>(feira - canais->Registros().begin()), 0);
        TeclaNaPagina(canais, Qt::Key_F4);
        QCOMPARE(canais->EstadoCrud(), ecEditando);
        QCOMPARE(canais->cmbTabelaPreco->currentText(), QStringLiteral("Promoção de Verão (inativa)"));
        TeclaNaPagina(canais, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(canais->EstadoCrud(), ecVisualizando);
        QCOMPARE(canais->RegistroAtual()->IdTabelaPreco, tabelaFeira);
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_canal_salvo"));
        // Its two check boxes side by side each keep room for their whole caption once the page's ruler has
        // placed them.
        QVERIFY(canais->chkAtivo->width() >= canais->chkAtivo->sizeHint().width());
        QVERIFY(canais->chkCanalPadrao->width() >= canais->chkCanalPadrao->sizeHint().width());
        QVERIFY(canais->chkAtivo->geometry().right() < canais->chkCanalPadrao->geometry().left());
        QVERIFY(canais->chkCanalPadrao->geometry().right() < canais->chkCanalPadrao->parentWidget()->width());
        janela->Workspace()->FecharPagina(QStringLiteral("canais-venda"));

        // The banks: the central bank's first bank is not opened for editing by F4.
        janela->AbrirPaginaDoMenu(QStringLiteral("bancos"));
        auto *bancos = qobject_cast<TInstituicaoFinanceiraForm *>(
            janela->Workspace()->ConteudoPagina(QStringLiteral("bancos")));
        QVERIFY(bancos);
        TeclaNaPagina(bancos, Qt::Key_F5);
        QVERIFY(!bancos->Registros().isEmpty());
        QVERIFY(!bancos->Registros().first().DaEmpresa());
        TeclaNaPagina(bancos, Qt::Key_F4);
        QCOMPARE(bancos->EstadoCrud(), ecNavegando);
        SalvarNaGaleria(janela.get(), QStringLiteral("janela_bancos"));
        janela->Workspace()->FecharPagina(QStringLiteral("bancos"));

        // Lock and unlock with the password; a wrong one keeps the lock up.
        bool encerrar = false;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            const int errada = Preencher({QStringLiteral("errada")}, QStringLiteral("Desbloquear"))(ADialogo);
            if (errada == QDialog::Accepted || !ADialogo->isVisible())
                return -1;
            return Preencher({QStringLiteral("admin123")}, QStringLiteral("Desbloquear"))(ADialogo);
        });
        QVERIFY(TBloqueioTelaForm::Executar(encerrar));
        QVERIFY(!encerrar);

        // Password change keeps the session; the new password unlocks from then on.
        dialogos->ResponderModal(Preencher(
            {QStringLiteral("admin123"), QStringLiteral("nova-senha-1"), QStringLiteral("nova-senha-1")},
            QStringLiteral("Alterar senha")));
        QVERIFY(TfrmAlterarSenha::AlterarSenhaSessaoAtual(janela.get()));
        QVERIFY(sessao->EstaAutenticado());
        dialogos->ResponderModal(Preencher({QStringLiteral("nova-senha-1")}, QStringLiteral("Desbloquear")));
        QVERIFY(TBloqueioTelaForm::Executar(encerrar));

        // Log out and in again as the operator: one company with two units, a menu cut down to what the
        // operator may query.
        dialogos->ResponderModal(
            Preencher({QStringLiteral("operador"), QStringLiteral("operador123")}, QStringLiteral("Entrar")));
        dialogos->ResponderModal(Preencher({}, QStringLiteral("Continuar")));
        janela->EncerrarSessaoEEntrarNovamente();
        QCOMPARE(janela->ProgramaEncerrado, 0);
        QVERIFY(janela->isVisible());
        QCOMPARE(sessao->LoginUsuario(), QStringLiteral("operador"));
        QVERIFY(!sessao->UsuarioEAdministradorSistema());
        const QStringList chaves = ChavesDoMenu(janela->MenuLateral());
        QVERIFY(chaves.contains(QStringLiteral("clientes")));
        QVERIFY(!chaves.contains(QStringLiteral("fornecedores")));
        QVERIFY(!chaves.contains(QStringLiteral("perfis-acesso")));
        QCOMPARE(janela->Workspace()->QuantidadePaginas(), 1);

        // Logging out and cancelling the new login ends the program.
        janela->EncerrarSessaoEEntrarNovamente();
        QCOMPARE(janela->ProgramaEncerrado, 1);
        QVERIFY(!sessao->EstaAutenticado());
        for (const TTipoChamadaDialogo tipo :
             {TTipoChamadaDialogo::tcInformacao, TTipoChamadaDialogo::tcAviso, TTipoChamadaDialogo::tcErro})
            QCOMPARE(dialogos->ChamadasDoTipo(tipo).size(), 0);
    }

    // A user on first access chooses a new password inside the login and logs in with it; with one company
    // holding one unit, the context is chosen without asking.
    void primeiroAcesso()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TSessaoGerenciador *sessao = SessaoGerenciador();
        bool loginSeguiuAberto = false;
        dialogos->ResponderModal([&loginSeguiuAberto](QDialog *ADialogo) {
            if (Preencher({QStringLiteral("novo"), QStringLiteral("novo1234")},
                          QStringLiteral("Entrar"))(ADialogo) == QDialog::Accepted)
                return -1;
            loginSeguiuAberto = ADialogo->isVisible();
            return Preencher({QStringLiteral("novo"), QStringLiteral("senha-nova-9")},
                             QStringLiteral("Entrar"))(ADialogo);
        });
        dialogos->ResponderModal(Preencher(
            {QStringLiteral("novo1234"), QStringLiteral("senha-nova-9"), QStringLiteral("senha-nova-9")},
            QStringLiteral("Alterar senha")));
        {
            std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
            QCOMPARE(ExecutarModal(login.get()), int(QDialog::Accepted));
        }
        QVERIFY(loginSeguiuAberto);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 1);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).constFirst().Texto,
                 QStringLiteral("Senha alterada. Entre novamente com a nova senha."));
        QVERIFY(sessao->EstaAutenticado());
        QVERIFY(!sessao->PrimeiroAcesso());
        QVERIFY(TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
        QVERIFY(sessao->PossuiAcessoEContexto());
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 2);
        sessao->EncerrarSessao();
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_ponta_a_ponta_simulador)
{
    TAplicacao aplicacao(argc, argv);
    TTestePontaAPontaSimulador teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_ponta_a_ponta_simulador

#include "tst_ponta_a_ponta_simulador.moc"
