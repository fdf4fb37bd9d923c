#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/funcao_operacional_acesso_remoto.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/grade.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"
#include "people/pages/pessoa_papel_forms.h"
#include "people/person/cliente_acesso_remoto.h"
#include "people/person/colaborador_acesso_remoto.h"
#include "people/person/contato_form.h"
#include "people/person/endereco_form.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_pessoa_form {

namespace {

// The address dialog as a person fills it: street, number and whether it is the principal one.
std::function<int(QDialog *)> PreencherEndereco(const QString &ALogradouro, bool APrincipal)
{
    return [=](QDialog *ADialogo) {
        auto *dialogo = static_cast<TEnderecoForm *>(ADialogo);
        dialogo->edtLogradouro->setText(ALogradouro);
        dialogo->edtLogradouroNumero->setText(u"10"_s);
        dialogo->chkEnderecoPrincipal->setChecked(APrincipal);
        return int(QDialog::Accepted);
    };
}

TPessoaEndereco Guardado(int AId, const QString &ALogradouro, bool APrincipal)
{
    TPessoaEndereco endereco;
    endereco.Id = AId;
    endereco.IdTipoEndereco = 1;
    endereco.TipoEndereco = u"Residencial"_s;
    endereco.Logradouro = ALogradouro;
    endereco.Principal = APrincipal;
    endereco.Ativo = true;
    endereco.Versao = 1;
    return endereco;
}

QStringList Estados(const QList<TPessoaEndereco> &AEnderecos)
{
    QStringList estados;
    for (const TPessoaEndereco &endereco : AEnderecos)
        estados.append(endereco.Logradouro + u':' + QString::number(int(endereco.Estado)) +
                       (endereco.Principal ? u"*"_s : QString()));
    return estados;
}

} // namespace

class TTestePessoaForm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        QVERIFY(FSimulador.Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador.Origem());
    }
    void cleanupTestCase()
    {
        FSessao.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // Addresses and contacts open with their buttons, the note closed without any; collapsing a section hides
    // its buttons and gives its room back, expanding takes the same height again.
    void secoesRecolhiveis()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QVERIFY(!pagina->FSecaoEndereco->Recolhida());
        QVERIFY(!pagina->FSecaoContato->Recolhida());
        QVERIFY(pagina->FSecaoObservacao->Recolhida());
        QVERIFY(pagina->btnAdicionarEndereco->isVisible());
        QVERIFY(!pagina->memObservacao->isVisible());

        const TPainelSuperficie *secao = pagina->FSecaoEnderecoCadastro.Secao;
        const int aberta = secao->height();
        pagina->FSecaoEndereco->Recolher();
        QVERIFY(secao->height() < aberta);
        QVERIFY(!pagina->btnAdicionarEndereco->isVisible());
        QVERIFY(!pagina->grdSecaoEndereco->isVisible());
        pagina->FSecaoEndereco->Expandir();
        QCOMPARE(secao->height(), aberta);
        QVERIFY(pagina->btnAdicionarEndereco->isVisible());

        pagina->FSecaoObservacao->Expandir();
        QVERIFY(pagina->memObservacao->isVisible());
    }

    // The principal rule and the edit states: rows read from the server start unchanged; a new principal
    // row takes the flag from the stored one, which becomes changed; removing a new row forgets it, removing
    // a stored one keeps it as deleted and hides it; removing the principal row makes no other one principal.
    void principalEEstadosDosEnderecos()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        pagina->DefinirEnderecos({Guardado(1, u"A"_s, true), Guardado(2, u"B"_s, false)});
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"A:0*"_s, u"B:0"_s}));

        dialogos->ResponderModal(PreencherEndereco(u"C"_s, true));
        pagina->btnAdicionarEndereco->click();
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"A:2"_s, u"B:0"_s, u"C:1*"_s}));
        QCOMPARE(pagina->lblEnderecoResumo->text(), u"3 endereços"_s);

        // C (new) removed: gone, and no other row becomes principal.
        pagina->grdSecaoEndereco->setCurrentCell(2, 0);
        dialogos->ResponderSim();
        pagina->btnExcluirEndereco->click();
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"A:2"_s, u"B:0"_s}));
        // B (stored) removed: kept as deleted for the save, hidden from the grid.
        pagina->grdSecaoEndereco->setCurrentCell(1, 0);
        dialogos->ResponderSim();
        pagina->btnExcluirEndereco->click();
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"A:2"_s, u"B:3"_s}));
        QCOMPARE(pagina->grdSecaoEndereco->rowCount(), 1);
        QCOMPARE(pagina->lblEnderecoResumo->text(), u"1 endereço"_s);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 2);
        QCOMPARE(perguntas.first().Texto, u"Deseja remover o endereço selecionado da lista?"_s);

        // A stored address with a city id but no city or UF shows the id.
        TPessoaEndereco semCidade = Guardado(3, u"D"_s, false);
        semCidade.IdCidade = 77;
        pagina->DefinirEnderecos({semCidade});
        QCOMPARE(pagina->grdSecaoEndereco->item(0, 4)->text(), u"ID 77"_s);
        QCOMPARE(pagina->grdSecaoEndereco->item(0, 5)->text(), u"Não"_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
    }

    // The type list and its captions follow the document; validation wants a type or a document.
    void tipoEValidacao()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->txtDocumento));
        QVERIFY(pagina->cboTipoPessoa->isEnabled());
        QCOMPARE(pagina->lblDocumento->text(), u"CPF/CNPJ/Doc. estrangeiro"_s);
        pagina->btnSalvarClick();
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        // The refusal takes the focus to the first refused field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->cboTipoPessoa));
        QStringList marcas;
        for (const TValidacaoIndicadorErro *marca : pagina->findChildren<TValidacaoIndicadorErro *>())
            if (!marca->isHidden())
                marcas.append(marca->toolTip());
        marcas.sort();
        QCOMPARE(marcas,
                 (QStringList{u"Escolha o tipo de pessoa."_s, u"Informe o nome ou a razão social."_s}));
        // A valid CNPJ typed and left chooses "Jurídica" and its captions; the list closes while it stays.
        pagina->txtDocumento->setFocus();
        QTest::keyClicks(pagina->txtDocumento, u"11.444.777/0001-61"_s);
        QVERIFY(!pagina->cboTipoPessoa->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->txtDocumento));
        pagina->txtNomeLegal->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->txtNomeLegal));
        QCOMPARE(pagina->TipoPessoaSelecionado(), 2);
        QCOMPARE(pagina->lblNomeLegal->text(), u"Razão social"_s);
        QCOMPARE(pagina->lblNomeExibicao->text(), u"Nome fantasia"_s);
        QCOMPARE(pagina->DocumentoVerificado(), u"2:11444777000161"_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);

        // Leaving a document that is no CPF nor CNPJ asks once; No keeps it and focuses it again, and the
        // save then refuses it.
        pagina->txtDocumento->setFocus();
        pagina->txtDocumento->setText(u"123"_s);
        pagina->txtNomeLegal->setText(u"Empresa Teste"_s);
        dialogos->ResponderNao();
        pagina->txtNomeLegal->setFocus();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->txtDocumento));
        QCOMPARE(pagina->txtDocumento->text(), u"123"_s);
        dialogos->ResponderNao();
        pagina->btnSalvarClick();
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).last().Texto,
                 u"Corrija o documento ou deixe o campo em branco."_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
    }

    // Suggestions while a new person is typed: four letters arm nothing (a blank after them neither), the
    // fifth arms the 400 ms wait; Down enters the list, Esc leaves it, Enter in the name picks the first row
    // before the form can take Enter for Tab; the suggestion never opens while editing a stored person.
    void sugestoesComTeclas()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        pagina->txtNomeLegal->setFocus();
        QCOMPARE(pagina->tmrPessoaSugestao->interval(), 400);
        QTest::keyClicks(pagina->txtNomeLegal, u"Mari "_s);
        QVERIFY(!pagina->tmrPessoaSugestao->isActive());
        QTest::keyClick(pagina->txtNomeLegal, Qt::Key_Backspace);
        QTest::keyClicks(pagina->txtNomeLegal, u"a"_s);
        QVERIFY(pagina->tmrPessoaSugestao->isActive());
        pagina->tmrPessoaSugestaoTimer();
        QVERIFY(!pagina->tmrPessoaSugestao->isActive());
        QVERIFY(pagina->SugestoesVisiveis());
        QCOMPARE(pagina->grdSugestaoPessoa->item(0, 0)->text(), u"Maria Aparecida Souza"_s);
        QCOMPARE(pagina->grdSugestaoPessoa->item(0, 4)->text(), u"Cliente ativo"_s);

        TeclaNaPagina(pagina.get(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->grdSugestaoPessoa));
        QCOMPARE(pagina->grdSugestaoPessoa->currentRow(), 0);
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
        QVERIFY(!pagina->SugestoesVisiveis());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->txtNomeLegal));
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo); // Esc closed the list, not the edit

        QTest::keyClicks(pagina->txtNomeLegal, u" "_s);
        pagina->tmrPessoaSugestaoTimer();
        QVERIFY(pagina->SugestoesVisiveis());
        TeclaNaPagina(pagina.get(), Qt::Key_Return);
        // An active client: opened without a question.
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->txtNomeLegal->text(), u"Maria Aparecida Souza"_s);
        const QList<TChamadaDialogo> informacoes =
            dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.size(), 1);
        QCOMPARE(informacoes.first().Texto, u"Cadastro existente aberto."_s);

        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QTest::keyClicks(pagina->txtNomeLegal, u" Filha"_s);
        QVERIFY(!pagina->tmrPessoaSugestao->isActive());
        pagina->tmrPessoaSugestaoTimer();
        QVERIFY(!pagina->SugestoesVisiveis());
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
    }

    // In the room a 1366 x 768 window leaves beside the side menu and under the header, the client list and
    // the name suggestions read their names whole, and every header (the other columns give up their room
    // first, ending in an ellipsis with a tooltip), and a shown client's creation instant reads whole.
    void textosInteiros()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        pagina->resize(1366 - 280, 768 - 52);
        const auto cortes = [](const QTableWidget *AGrade, int AColunaNome) {
            QStringList cortados;
            const TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
            if (!ajuste)
                return QStringList{AGrade->objectName() + u" sem ajuste"_s};
            for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna) {
                // A title broken over the header's two lines reads whole in the narrower width.
                if (AGrade->columnWidth(coluna) < (ajuste->CabecalhoEmDuasLinhas()
                                                       ? ajuste->LarguraCabecalhoQuebrado(coluna)
                                                       : ajuste->LarguraCabecalho(coluna)))
                    cortados.append(AGrade->horizontalHeaderItem(coluna)->text());
                for (int linha = 0; coluna == AColunaNome && linha < AGrade->rowCount(); ++linha)
                    if (ajuste->CelulaTruncada(coluna, linha))
                        cortados.append(AGrade->item(linha, coluna)->text());
            }
            return cortados;
        };

        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        QCoreApplication::processEvents();
        auto *lista = pagina->findChild<QTableWidget *>(u"grdResultados"_s);
        QVERIFY(lista->rowCount() > 1);
        QCOMPARE(cortes(lista, 1), QStringList());

        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCoreApplication::processEvents();
        const QLabel *cadastrado = pagina->lblDataCadastro;
        QVERIFY(cadastrado->text().startsWith(u"Cadastrado em: "_s));
        QVERIFY2(cadastrado->wordWrap()
                     ? cadastrado->height() >= cadastrado->heightForWidth(cadastrado->width())
                     : cadastrado->width() >= cadastrado->sizeHint().width(),
                 qPrintable(QString::number(cadastrado->width())));
        QVERIFY(cadastrado->parentWidget()->rect().contains(cadastrado->geometry()));
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);

        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        pagina->txtNomeLegal->setFocus();
        QTest::keyClicks(pagina->txtNomeLegal, u"Atacad"_s);
        pagina->tmrPessoaSugestaoTimer();
        QVERIFY(pagina->SugestoesVisiveis());
        QCoreApplication::processEvents();
        QVERIFY(pagina->grdSugestaoPessoa->item(0, 2)->text().startsWith(u"CNPJ"_s));
        QCOMPARE(cortes(pagina->grdSugestaoPessoa, 0), QStringList());
    }

    // A client created with two addresses and a contact, its commercial conditions, found again by its
    // document, edited (an address removed) and deleted, against the simulator.
    void clienteNoSimulador()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->cmbTabelaPreco->itemText(0), u"(tabela padrão da empresa)"_s);
        QCOMPARE(pagina->lblComercialResumo->text(), u"Tabela padrão da empresa · todas as condições"_s);
        QVERIFY(pagina->cmbTabelaPreco->isEnabled());

        QTest::keyClicks(pagina->txtDocumento, u"987.654.321-00"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_Tab);
        QCOMPARE(pagina->TipoPessoaSelecionado(), 1);
        QTest::keyClicks(pagina->txtNomeLegal, u"Joana"_s);
        pagina->tmrPessoaSugestaoTimer(); // nobody of that name: no list
        QVERIFY(!pagina->SugestoesVisiveis());
        QTest::keyClicks(pagina->txtNomeLegal, u" Teste"_s);
        pagina->txtEmail->setText(u"joana@exemplo.com.br"_s);

        dialogos->ResponderModal(PreencherEndereco(u"Rua Um"_s, false));
        pagina->btnAdicionarEndereco->click();
        dialogos->ResponderModal(PreencherEndereco(u"Rua Dois"_s, true));
        pagina->btnAdicionarEndereco->click();
        // The first address came principal; the second one took the flag.
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"Rua Um:1"_s, u"Rua Dois:1*"_s}));
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *contato = static_cast<TContatoForm *>(ADialogo);
            contato->edtNome->setText(u"Pedro"_s);
            contato->edtEmail->setText(u"pedro@exemplo.com.br"_s);
            return int(QDialog::Accepted);
        });
        pagina->btnAdicionarContato->click();
        QCOMPARE(pagina->lblContatoResumo->text(), u"1 contato"_s);
        QVERIFY(pagina->ObterContatos().first().Principal);

        pagina->cmbTabelaPreco->setCurrentIndex(1);
        pagina->clbCondicoesPagamento->item(0)->setCheckState(Qt::Checked);
        pagina->clbCondicoesPagamento->item(2)->setCheckState(Qt::Checked);
        QCOMPARE(pagina->TextoResumoComercial(),
                 pagina->cmbTabelaPreco->itemText(1) + u" · 2 condições liberadas"_s);

        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        const int id = pagina->IdPessoaAtual();
        QVERIFY(id > 0);
        QCOMPARE(pagina->ObterEnderecos().size(), 2);
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"Rua Um:0"_s, u"Rua Dois:0*"_s}));
        QCOMPARE(pagina->TextoResumoComercial(),
                 pagina->cmbTabelaPreco->itemText(1) + u" · 2 condições liberadas"_s);
        QVERIFY(!pagina->cmbTabelaPreco->isEnabled());
        QVERIFY(pagina->lblDataCadastro->text().startsWith(u"Cadastrado em: "_s));

        // Found again by its document.
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
        pagina->Filtros().edtPesquisa->setText(u"98765432100"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        QCOMPARE(pagina->PessoasConsulta().size(), 1);
        QCOMPARE(pagina->PessoasConsulta().first().Id, id);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"1 cliente(s) carregado(s) na página 1."_s);
        QCOMPARE(pagina->findChild<QTableWidget *>(u"grdResultados"_s)->item(0, 3)->text(),
                 u"CPF 987.654.321-00"_s);

        // Edited: the first address removed, the display name typed.
        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        pagina->grdSecaoEndereco->setCurrentCell(0, 0);
        dialogos->ResponderSim();
        pagina->btnExcluirEndereco->click();
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"Rua Um:3"_s, u"Rua Dois:0*"_s}));
        pagina->txtNomeExibicao->setText(u"Jo"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Estados(pagina->ObterEnderecos()), (QStringList{u"Rua Dois:0*"_s}));
        QCOMPARE(pagina->txtNomeExibicao->text(), u"Jo"_s);

        // Deleted: the question names the client; the list is read again.
        dialogos->ResponderSim();
        pagina->btnExcluirClick();
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.last().Texto, u"Deseja realmente excluir o cliente \"Joana Teste\"?"_s);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).last().Texto,
                 u"Cliente excluído com sucesso."_s);
        QCOMPARE(pagina->PessoasConsulta().size(), 0);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"Nenhum cliente encontrado."_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        // The person stays, without the role: typing the CPF again offers to link it.
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QTest::keyClicks(pagina->txtDocumento, u"98765432100"_s);
        dialogos->ResponderSim();
        TeclaNaPagina(pagina.get(), Qt::Key_Tab);
        QCOMPARE(
            dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).last().Texto,
            Formatar(u"A Pessoa \"Joana Teste\" (código %d) já está cadastrada, mas ainda não é Cliente da "
                     u"empresa atual.\r\nDeseja vinculá-la como Cliente?"_s,
                     id));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->IdPessoaAtual(), id);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).last().Texto,
                 u"Pessoa vinculada como Cliente com sucesso."_s);
    }

    // Names and a phone longer than the fields were ever meant for, and a note with a no-break space and a
    // CR LF, stored by the API, are shown whole and saved back unchanged when nothing was typed over them.
    void textosLongosVoltamInteiros()
    {
        THTTP *http = FSessao->ClienteHTTP();
        const auto contexto =
            std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(), [](ISessaoContextoAutenticado *) {});
        const auto texto = [](const QString &AInicio, int ATamanho) {
            QString repetido = AInicio;
            while (repetido.size() < ATamanho)
                repetido += u" Comercio de Generos Alimenticios"_s;
            return repetido.left(ATamanho - 1) + u'.';
        };
        TPessoaGravacao dados;
        dados.TipoPessoa = 1;
        dados.NomeLegal = texto(u"Distribuidora Extensa"_s, 230);
        dados.NomeExibicao = texto(u"Extensa"_s, 215);
        dados.TelefonePrincipal = u"+55 (11) 3333-4444 ramal 1234"_s;
        dados.Observacao = u"  Port\u00E3o\u00A02\r\nfundos  "_s;
        dados.Ativo = true;
        TClienteAcessoRemoto clientes(http, contexto);
        const TPessoa criado = clientes.Criar(dados);

        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        pagina->Filtros().edtPesquisa->setText(u"Distribuidora Extensa"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(pagina->IdPessoaAtual(), criado.Id);
        QCOMPARE(pagina->txtNomeLegal->text(), dados.NomeLegal);
        QCOMPARE(pagina->txtNomeExibicao->text(), dados.NomeExibicao);
        QCOMPARE(pagina->txtTelefone->text(), dados.TelefonePrincipal);
        QCOMPARE(pagina->memObservacao->Texto(), dados.Observacao);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        const TPessoa gravado = clientes.Obter(criado.Id);
        QVERIFY(gravado.Versao > criado.Versao);
        QCOMPARE(gravado.NomeLegal, dados.NomeLegal);
        QCOMPARE(gravado.NomeExibicao, dados.NomeExibicao);
        QCOMPARE(gravado.TelefonePrincipal, dados.TelefonePrincipal);
        QCOMPARE(gravado.Observacao, dados.Observacao);
    }

    // A save whose document check opens another person ends there, silently (EAbort): nothing is written and
    // the page shows the person it opened.
    void gravacaoQueAbreOutroCadastro()
    {
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        pagina->cboTipoPessoa->setCurrentIndex(2);
        Q_EMIT pagina->cboTipoPessoa->activated(2); // the person chose "Estrangeiro"
        pagina->txtDocumento->setText(u"P1234567"_s);
        pagina->txtNomeLegal->setText(u"Jane Smith"_s);
        // One match (John Smith, an active client): Yes opens it, and the save ends there.
        dialogos->ResponderSim();
        bool abortado = false;
        try {
            pagina->btnSalvarClick();
        } catch (const EAbort &) {
            abortado = true;
        }
        QVERIFY(abortado);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->txtNomeLegal->text(), u"John Smith"_s);
    }

    // A person opened from a name suggestion picked in the list (Enter in the list, or a click on its row):
    // the keyboard stays on the page (the read-only view takes it from the name), so F4, Esc and Esc walk
    // on; the header names only a new record; and back in the list Excluir follows the selected row again.
    void sugestaoEscolhidaNaLista_data()
    {
        QTest::addColumn<bool>("clique");
        QTest::addColumn<bool>("botoes");
        QTest::newRow("Enter na lista, teclas") << false << false;
        QTest::newRow("clique na linha, teclas") << true << false;
        QTest::newRow("clique na linha, botões") << true << true;
    }
    void sugestaoEscolhidaNaLista()
    {
        QFETCH(bool, clique);
        QFETCH(bool, botoes);
        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        auto *excluir = pagina->findChild<TBotao *>(u"btnExcluir"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        QVERIFY(pagina->Registros().size() > 1);
        QVERIFY(excluir->isEnabled());

        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->TextoIdentificacao(), u"Novo cadastro de cliente"_s);
        pagina->txtNomeLegal->setFocus();
        QTest::keyClicks(pagina->txtNomeLegal, u"Maria"_s);
        pagina->tmrPessoaSugestaoTimer();
        QVERIFY(pagina->SugestoesVisiveis());
        QTableWidget *lista = pagina->grdSugestaoPessoa;
        if (clique) {
            const QPoint centro = lista->visualRect(lista->model()->index(0, 0)).center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lista));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->txtNomeLegal->text(), u"Maria Aparecida Souza"_s);
        QVERIFY(!pagina->SugestoesVisiveis());
        QVERIFY(pagina->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(pagina->TextoIdentificacao(), QString());

        // The keys go where the keyboard is, as a person's would.
        const auto acionar = [&](Qt::Key ATecla, const char *ABotao) {
            if (botoes)
                QTest::mouseClick(pagina->findChild<TBotao *>(QLatin1String(ABotao)), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), ATecla);
        };
        acionar(Qt::Key_F4, "btnEditar");
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(pagina->TextoIdentificacao(), QString());
        acionar(Qt::Key_Escape, "btnCancelar");
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        acionar(Qt::Key_Escape, "btnVoltar");
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
        QVERIFY(pagina->RegistroSelecionado());
        QVERIFY(excluir->isEnabled());
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 1);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // A save whose foreign-document check links the one person found, when the link fails: the save ends
    // with the server's message and writes nothing (no second person with that document), and the next save
    // asks again.
    void vinculoRecusadoAoGravarNaoGrava()
    {
        TPaginaCadastroTeste<TFornecedorForm> pagina;
        const QByteArray john =
            "{\"situacao\":\"sem_papel\",\"id\":5,\"tipo_pessoa\":3,\"cpf_cnpj\":\"\","
            "\"documento_estrangeiro\":\"P1234567\",\"nome_legal\":\"John Smith\",\"nome_exibicao\":\"John\","
            "\"cidade\":\"Lisboa\",\"uf\":\"\"}";
        pagina.Servidor().Rotear("POST", "/v1/fornecedores/localizacao-documento-estrangeiro",
                                 TRespostaRoteirizada::Json(200, "{\"dados\":[" + john + "]}"));
        pagina.Servidor().Rotear(
            "POST", "/v1/fornecedores/vinculos",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"PESSOA_BLOQUEADA\",\"mensagem\":"
                                            "\"A pessoa n\\u00e3o aceita novos v\\u00ednculos.\"}"));
        pagina.Servidor().Rotear(
            "POST", "/v1/fornecedores",
            TRespostaRoteirizada::Json(
                201, "{\"id\":30,\"tipo_pessoa\":3,\"cpf_cnpj\":\"\",\"documento_estrangeiro\":\"P1234567\","
                     "\"nome_legal\":\"Jane Smith\",\"nome_exibicao\":\"\",\"telefone_principal\":\"\","
                     "\"email_principal\":\"\",\"observacao\":\"\",\"ativo\":true,"
                     "\"criado_em_utc\":\"2026-03-01T12:30:00Z\",\"versao\":1,\"enderecos\":[],"
                     "\"contatos\":[]}"));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_F2);
        pagina->cboTipoPessoa->setCurrentIndex(2);
        Q_EMIT pagina->cboTipoPessoa->activated(2); // the person chose "Estrangeiro"
        pagina->txtDocumento->setText(u"P1234567"_s);
        pagina->txtNomeLegal->setText(u"Jane Smith"_s);
        const qsizetype antes = pagina.Servidor().Requisicoes().size();
        const auto enviadas = [&pagina, antes] {
            QList<QByteArray> alvos;
            const QList<TRequisicaoGravada> requisicoes = pagina.Servidor().Requisicoes();
            for (qsizetype i = antes; i < requisicoes.size(); ++i)
                alvos.append(requisicoes.at(i).Metodo + ' ' + requisicoes.at(i).Alvo + ' ' +
                             requisicoes.at(i).Corpo);
            return alvos;
        };

        dialogos->ResponderSim(); // open one of the records found
        dialogos->ResponderSim(); // link it as a supplier
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(enviadas(), (QList<QByteArray>{"POST /v1/fornecedores/localizacao-documento-estrangeiro "
                                                "{\"documento_estrangeiro\":\"P1234567\"}",
                                                "POST /v1/fornecedores/vinculos {\"id_pessoa\":5}"}));
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().Texto.startsWith(u"A pessoa não aceita novos vínculos."_s),
                 qPrintable(avisos.first().Texto));
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).size(), 0);

        // The next save asks again; No keeps the new person, which is then written once.
        dialogos->ResponderNao();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 3);
        const QList<QByteArray> todas = enviadas();
        QCOMPARE(todas.size(), 4);
        QCOMPARE(todas.at(2), todas.at(0));
        QVERIFY2(todas.at(3).startsWith("POST /v1/fornecedores {"), todas.at(3).constData());
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // The employee page: its operational functions with their summary, saved and read back; the supplier
    // page has no role section.
    void colaboradorEFornecedor()
    {
        std::unique_ptr<TfrmColaborador> pagina = AbrirNoSimulador<TfrmColaborador>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(pagina->lblFuncaoOperacionalResumo->text(), u"Nenhuma função selecionada"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->clbFuncoesOperacionais->count(), 5);
        QTest::keyClicks(pagina->txtDocumento, u"713.491.590-50"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_Tab);
        QTest::keyClicks(pagina->txtNomeLegal, u"Caio Prado"_s);
        pagina->clbFuncoesOperacionais->item(0)->setCheckState(Qt::Checked);
        Q_EMIT pagina->clbFuncoesOperacionais->CliqueMarcacao(pagina->clbFuncoesOperacionais->item(0));
        QCOMPARE(pagina->lblFuncaoOperacionalResumo->text(), u"1 função selecionada"_s);
        pagina->clbFuncoesOperacionais->item(2)->setCheckState(Qt::Checked);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->lblFuncaoOperacionalResumo->text(), u"2 funções selecionadas"_s);
        QCOMPARE(pagina->windowTitle(), u"Colaboradores"_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        std::unique_ptr<TFornecedorForm> fornecedores = AbrirNoSimulador<TFornecedorForm>(*FSessao);
        QVERIFY(fornecedores && QTest::qWaitForWindowActive(fornecedores.get()));
        QCOMPARE(fornecedores->findChild<QWidget *>(u"pnlComercial"_s), nullptr);
        QCOMPARE(fornecedores->findChild<QWidget *>(u"pnlFuncaoOperacional"_s), nullptr);
        QCOMPARE(fornecedores->windowTitle(), u"Fornecedores"_s);
    }

    // The role pages' check lists at 1366 x 768 (the page beside the side menu and under the header): two
    // columns, every item whole in the list's viewport with no scrolling, the employee's fifth function too.
    void listasDeMarcacaoEmDuasColunas_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("lista");
        QTest::newRow("condições do cliente") << u"clientes"_s << u"clbCondicoesPagamento"_s;
        QTest::newRow("funções do colaborador") << u"colaboradores"_s << u"clbFuncoesOperacionais"_s;
    }

    void listasDeMarcacaoEmDuasColunas()
    {
        QFETCH(QString, pagina);
        QFETCH(QString, lista);
        std::unique_ptr<QWidget> formulario;
        if (pagina == u"clientes"_s)
            formulario = AbrirNoSimulador<TClienteForm>(*FSessao);
        else
            formulario = AbrirNoSimulador<TfrmColaborador>(*FSessao);
        QVERIFY(formulario && QTest::qWaitForWindowActive(formulario.get()));
        formulario->resize(1366 - 240, 768 - 52);
        TeclaNaPagina(formulario.get(), Qt::Key_F2);
        auto *marcacao = formulario->findChild<TCampoListaMarcacao *>(lista);
        QVERIFY(marcacao);
        QTRY_VERIFY(marcacao->count() >= 4);

        // The list lays its items out a moment after a change of width.
        QTRY_COMPARE(marcacao->visualItemRect(marcacao->item(1)).top(),
                     marcacao->visualItemRect(marcacao->item(0)).top());
        QVERIFY(marcacao->visualItemRect(marcacao->item(1)).left() >
                marcacao->visualItemRect(marcacao->item(0)).right());
        QCOMPARE(marcacao->verticalScrollBar()->maximum(), 0);
        for (int i = 0; i < marcacao->count(); ++i) {
            const QRect area = marcacao->visualItemRect(marcacao->item(i));
            const QString item = marcacao->item(i)->text();
            QVERIFY2(marcacao->viewport()->rect().contains(area),
                     qPrintable(item + u" fora da lista: "_s + QString::number(area.bottom()) + u" de "_s +
                                QString::number(marcacao->viewport()->height())));
            QVERIFY2(marcacao->gridSize().width() >=
                         marcacao->sizeHintForIndex(marcacao->model()->index(i, 0)).width(),
                     qPrintable(item + u" cortado"_s));
        }
    }

    // A price table, a payment condition and an operational function that became inactive stay with the
    // client and the employee holding them: shown marked " (inativa)", checked, and saved back when the
    // record is saved for another reason (a client restricted to inactive conditions must not become one
    // allowed every condition). A new record lists only the active ones.
    void inativosMantidosAoGravar()
    {
        THTTP *http = FSessao->ClienteHTTP();
        const auto contexto =
            std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(), [](ISessaoContextoAutenticado *) {});
        TTabelaPrecoAcessoRemoto tabelas(http, contexto);
        TCondicaoPagamentoAcessoRemoto condicoes(http, contexto);
        TFuncaoOperacionalAcessoRemoto funcoes(http, contexto);
        const auto primeira = [](const auto &ALista, auto APredicado) {
            for (const auto &item : ALista)
                if (APredicado(item))
                    return item;
            qFatal("item de demonstração ausente");
        };
        const TCondicaoPagamento ativa =
            primeira(condicoes.Listar(QString(), true), [](const TCondicaoPagamento &) { return true; });
        const TCondicaoPagamento inativa = primeira(condicoes.Listar(QString(), false),
                                                    [](const TCondicaoPagamento &c) { return !c.Ativo; });
        const TCadastroSimplesItem funcaoInativa = primeira(
            funcoes.Listar(QString(), false), [](const TCadastroSimplesItem &f) { return !f.Ativo; });
        const TCadastroSimplesItem funcaoAtiva =
            primeira(funcoes.Listar(QString(), true), [](const TCadastroSimplesItem &) { return true; });

        TTabelaPreco tabela =
            primeira(tabelas.Listar(QString(), true), [](const TTabelaPreco &t) { return !t.TabelaPadrao; });
        TPessoaGravacao dados;
        dados.TipoPessoa = 1;
        dados.NomeLegal = u"Cliente Antigo"_s;
        dados.NomeExibicao = dados.NomeLegal;
        dados.Ativo = true;
        TClienteAcessoRemoto clientes(http, contexto);
        clientes.DefinirComercial(tabela.Id, {inativa.Id, ativa.Id});
        const int idCliente = clientes.Criar(dados).Id;
        tabelas.Atualizar(tabela.Id, TTabelaPrecoGravacao{tabela.Descricao, false, false, tabela.Versao});
        TColaboradorAcessoRemoto colaboradores(http, contexto);
        colaboradores.DefinirFuncoes({funcaoInativa.Id, funcaoAtiva.Id});
        dados.NomeLegal = u"Colaborador Antigo"_s;
        const int idColaborador = colaboradores.Criar(dados).Id;

        const auto abrirEditando = [](auto *APagina, const QString &ANome) {
            APagina->Filtros().edtPesquisa->setText(ANome);
            TeclaNaPagina(APagina, Qt::Key_F5);
            TeclaNaPagina(APagina, Qt::Key_F4);
            QCOMPARE(APagina->EstadoCrud(), ecEditando);
            APagina->txtNomeExibicao->setText(ANome + u" (alterado)"_s);
            TeclaNaPagina(APagina, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(APagina->EstadoCrud(), ecVisualizando);
        };
        const auto marcados = [](const TCampoListaMarcacao *ALista) {
            QStringList textos;
            for (int i = 0; i < ALista->count(); ++i)
                if (ALista->item(i)->checkState() == Qt::Checked)
                    textos.append(ALista->item(i)->text());
            return textos;
        };
        TDialogosRoteirizadosInstalados dialogos;

        std::unique_ptr<TClienteForm> pagina = AbrirNoSimulador<TClienteForm>(*FSessao);
        QVERIFY(pagina && QTest::qWaitForWindowActive(pagina.get()));
        abrirEditando(pagina.get(), u"Cliente Antigo"_s);
        QCOMPARE(pagina->cmbTabelaPreco->currentText(), tabela.Descricao + u" (inativa)"_s);
        QCOMPARE(marcados(pagina->clbCondicoesPagamento),
                 (QStringList{ativa.Descricao, inativa.Descricao + u" (inativa)"_s}));
        QCOMPARE(pagina->TextoResumoComercial(), tabela.Descricao + u" (inativa) · 2 condições liberadas"_s);
        clientes.Obter(idCliente);
        QCOMPARE(clientes.IdTabelaPrecoAtual(), tabela.Id);
        QList<int> liberadas;
        for (const TClienteCondicaoLiberada &condicao : clientes.CondicoesAtuais())
            liberadas.append(condicao.Id);
        std::sort(liberadas.begin(), liberadas.end());
        QCOMPARE(liberadas, (QList<int>{std::min(ativa.Id, inativa.Id), std::max(ativa.Id, inativa.Id)}));
        TeclaNaPagina(pagina.get(), Qt::Key_Escape);
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->cmbTabelaPreco->findText(tabela.Descricao + u" (inativa)"_s), -1);
        QCOMPARE(pagina->clbCondicoesPagamento->count(), condicoes.Listar(QString(), true).size());
        QVERIFY(marcados(pagina->clbCondicoesPagamento).isEmpty());

        std::unique_ptr<TfrmColaborador> colaborador = AbrirNoSimulador<TfrmColaborador>(*FSessao);
        QVERIFY(colaborador && QTest::qWaitForWindowActive(colaborador.get()));
        abrirEditando(colaborador.get(), u"Colaborador Antigo"_s);
        QCOMPARE(marcados(colaborador->clbFuncoesOperacionais),
                 (QStringList{funcaoAtiva.Descricao, funcaoInativa.Descricao + u" (inativa)"_s}));
        colaboradores.Obter(idColaborador);
        QCOMPARE(colaboradores.FuncoesAtuais().size(), 2);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

private:
    TSimuladorAPI FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_pessoa_form)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTestePessoaForm testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_pessoa_form

#include "tst_pessoa_form.moc"
