#pragma once

#include "apps/quelvora_erp/paginas_programa.h"
#include "framework/session/sessao.h"
#include "framework/ui/form_base.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tests/shell/venda_simulada_teste.h"
#include "tests/support/ambiente_salvo.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

// The program's main window on an API simulator of its own, every page the program offers registered and the
// session logged in as the program's start leaves it: what the tests that walk the program's pages stand on.
struct TJanelaNoSimulador
{
    std::unique_ptr<TPastasProgramaTemporarias> Pastas;
    // The simulator's options, set before Abrir (a test that watches the requests sets Pedido).
    TOpcoesSimulador Opcoes;
    std::unique_ptr<TSimuladorAPI> Simulador;
    std::unique_ptr<TJanelaPrincipalForm> Janela;

    // The window shown active at 1366 x 768, as a window maximised on the design screen shows it (its frame
    // beyond the screen's edge); answers whether it came up so. APreparar, when given, changes the
    // simulator's data before the session starts.
    bool Abrir(const std::function<void(TEstadoSimulador &)> &APreparar = {})
    {
        QApplication::setQuitOnLastWindowClosed(false);
        Pastas = std::make_unique<TPastasProgramaTemporarias>();
        Simulador = std::make_unique<TSimuladorAPI>(Opcoes);
        if (Simulador->Iniciar(0) <= 0)
            return false;
        if (APreparar)
            Simulador->ComEstado(APreparar);
        RegistrarPaginasDoPrograma();
        EntrarComoProgramaNoSimulador(Simulador->Origem());
        Janela.reset(CriarFormulario<TJanelaPrincipalForm>());
        Janela->show();
        QApplication::setActiveWindow(Janela.get());
        if (!QTest::qWaitForWindowActive(Janela.get()))
            return false;
        Janela->setGeometry(0, 0, 1366, 768);
        QCoreApplication::processEvents();
        return Janela->size() == QSize(1366, 768);
    }

    void Fechar()
    {
        Janela.reset();
        LiberarSessaoGerenciador();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        Simulador.reset();
        Pastas.reset();
    }
};
