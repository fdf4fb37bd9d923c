#pragma once

#include "framework/session/sessao.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/validacao.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/controles_teste.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// The messages the validation shows beside a page's controls.
inline QStringList MensagensValidacao(QWidget *APagina)
{
    QStringList mensagens;
    for (const TValidacaoIndicadorErro *indicador : APagina->findChildren<TValidacaoIndicadorErro *>())
        if (!indicador->isHidden())
            mensagens.append(indicador->toolTip());
    return mensagens;
}

// A register page opened as the menu opens it (registered, created from its key with every right), shown and
// active, over a logged-in test session.
template<class TPagina>
class TPaginaCadastroTeste final
{
public:
    TPaginaCadastroTeste()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    ~TPaginaCadastroTeste()
    {
        FPagina.reset();
        FSessao.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // Routes first, then the page: some pages ask the server while they are created.
    void Abrir()
    {
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TPagina>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            TPagina::Descritor().CodigoMenu, nullptr, FSessao->Sessao()->ClienteHTTP(),
            SessaoContextoAutenticado(), {}, true, pagina));
        FPagina.reset(static_cast<TPagina *>(pagina.Formulario));
        FPagina->resize(1200, 800);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    TPagina &operator*() const { return *FPagina; }
    TPagina *operator->() const { return FPagina.get(); }
    TServidorHTTPFalso &Servidor() const { return FSessao->Servidor(); }
    TSessaoTeste &Sessao() const { return *FSessao; }
    TRequisicaoGravada Ultima() const { return FSessao->Servidor().UltimaRequisicao(); }
    int QuantidadeRequisicoes() const { return static_cast<int>(FSessao->Servidor().Requisicoes().size()); }

    QTableWidget *Grade() const
    {
        return FPagina->template findChild<QTableWidget *>(QStringLiteral("grdResultados"));
    }
    QString Celula(int ALinha, int AColuna) const
    {
        const QTableWidgetItem *item = Grade()->item(ALinha, AColuna);
        return item ? item->text() : QString();
    }
    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier) const
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

private:
    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TPagina> FPagina;
};

// A page of the program opened from its menu key over a session of the API simulator, shown and active.
template<class TPagina>
std::unique_ptr<TPagina> AbrirNoSimulador(TSessaoGerenciador &ASessao)
{
    TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    RegistrarPaginaCrud<TPagina>();
    TJanelaPrincipalPagina criada;
    const std::shared_ptr<ISessaoContextoAutenticado> contexto(&ASessao, [](ISessaoContextoAutenticado *) {});
    if (!TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(TPagina::Descritor().CodigoMenu, nullptr,
                                                           ASessao.ClienteHTTP(), contexto, {}, true, criada))
        return nullptr;
    std::unique_ptr<TPagina> pagina(static_cast<TPagina *>(criada.Formulario));
    pagina->resize(1200, 800);
    pagina->show();
    QApplication::setActiveWindow(pagina.get());
    return pagina;
}
