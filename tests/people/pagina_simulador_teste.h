#pragma once

#include "framework/session/sessao.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QApplication>

#include <memory>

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
