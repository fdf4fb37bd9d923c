#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "people/access/usuario_acesso_remoto.h"
#include "people/pages/usuario_acessos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class IFontePesquisa;
class QLabel;
class TCampoLista;
class TCampoListaMarcacao;
class TCampoMarcacao;
class TCampoTexto;
class TPesquisaFrame;

// The ERP's users: login, e-mail, display name, the initial password (typed only for a new user), four flags,
// the employee behind the user and the access matrix: the companies the user reaches, per company every unit
// or a chosen set, the access profiles held there, the sales channel the user's sales start in, and the
// default company. Users are never deleted, so the page has no delete action. What may be granted is read
// once, while the page is created: a failure there is the page's failure, and it does not open.
class TUsuarioForm final : public TfrmCadastro<TUsuario>
{
    Q_OBJECT

public:
    TUsuarioForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    const QList<TUsuarioVinculoEmpresa> &Acessos() const { return FAcessos.Vinculos(); }
    const QList<TUsuarioOpcaoEmpresaAcesso> &OpcoesAcesso() const { return FOpcoesAcesso; }

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    TPesquisaFrame *fraColaborador = nullptr;
    TCampoTexto *edtLogin = nullptr;
    TCampoTexto *edtNomeExibicao = nullptr;
    TCampoTexto *edtEmail = nullptr;
    TCampoTexto *edtSenhaInicial = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkBloqueado = nullptr;
    TCampoMarcacao *chkPrimeiroAcesso = nullptr;
    TCampoMarcacao *chkAdministradorSistema = nullptr;
    TSecaoEdicao FSecaoAcesso;
    TCampoListaMarcacao *clbEmpresa = nullptr;
    TCampoListaMarcacao *clbUnidade = nullptr;
    TCampoListaMarcacao *clbPerfil = nullptr;
    TCampoMarcacao *chkEmpresaPadrao = nullptr;
    TCampoMarcacao *chkAcessoTodasUnidades = nullptr;
    TCampoLista *cmbCanalVenda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CancelarEdicao() override;
    void PrepararNovo() override;

    QList<TUsuario> ListarRegistros(bool &ATemProximaPagina) override;
    TUsuario ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TUsuario GravarRegistro(bool AInclusao) override;
    // Users are never deleted; the action is hidden and this is never reached.
    void ExcluirRegistroRemoto(qint64 AId) override { Q_UNUSED(AId); }
    void MostrarRegistro(const TUsuario &AUsuario) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TUsuario &AUsuario) const override { return AUsuario.NomeExibicao; }

private:
    // The company item selected in the company list, matching FOpcoesAcesso; -1 for none.
    int EmpresaSelecionada() const;
    bool EmpresaValida(int AIndice) const { return AIndice >= 0 && AIndice < FOpcoesAcesso.size(); }
    void AtualizarHabilitacao(bool AHabilitar);

    void PreencherEmpresas();
    void PreencherUnidades(int AIndice);
    void PreencherPerfis(int AIndice);
    void PreencherCanais(int AIndice);
    void SelecionarEmpresa(int AIndice);
    // The company list rebuilt with its selection put back on AIndice.
    void ReconstruirEmpresas(int AIndice);

    void clbEmpresaClick();
    void clbEmpresaClickCheck(int AIndice);
    void clbUnidadeClickCheck(int AItem);
    void clbPerfilClickCheck(int AItem);
    void chkEmpresaPadraoClick();
    void chkAcessoTodasUnidadesClick();
    void cmbCanalVendaChange();

    TUsuarioAcessoRemoto FAPI;
    std::shared_ptr<IFontePesquisa> FColaboradorFonte;
    TUsuarioAcessos FAcessos;
    QList<TUsuarioOpcaoEmpresaAcesso> FOpcoesAcesso;
    QList<TUsuarioOpcaoPerfilAcesso> FOpcoesPerfis;
    // Set while the page refills the access controls: their handlers then write nothing.
    bool FAtualizandoAcessos = false;
};
