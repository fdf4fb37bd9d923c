#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "people/access/perfil_acesso_acesso_remoto.h"
#include "people/pages/perfil_acesso_matriz.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class QTableWidget;
class TCampoListaMarcacao;
class TCampoMarcacao;
class TCampoTexto;
class TPainelSuperficie;

// Access profiles: a name, a description, Ativo and the permission matrix: one row per screen or register
// under a header row per module, the four fixed actions marked "X" (granted), empty or "-" (the screen has no
// such permission), an "Outras" summary of the other actions, ticked in the side list. The matrix is built
// once from the permissions the server offers, read while the page is created (a failure there is the page's
// failure, and it does not open); it can be browsed while viewing and changes only while including or
// editing. A profile saved here holds exactly the marked, offered permissions.
class TPerfilAcessoForm final : public TfrmCadastro<TPerfilAcesso>
{
    Q_OBJECT

public:
    TPerfilAcessoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    const QStringList &AcoesPermissao() const { return FAcoesPermissao; }
    const QList<TPermissaoMatrizItem> &MatrizPermissoes() const { return FMatrizPermissoes; }
    const QList<TPermissaoLinhaGrade> &LinhasGrade() const { return FLinhasGrade; }
    // Inverts a fixed action's mark (columns 1 to 4 of a resource row, offered), only while including or
    // editing.
    void AlternarPermissao(int AColuna, int ALinha);

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    TCampoTexto *edtNome = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TSecaoEdicao FSecaoPermissao;
    QTableWidget *grdPermissao = nullptr;
    TPainelSuperficie *pnlOutrasAcoes = nullptr;
    QLabel *lblOutrasAcoesTitulo = nullptr;
    QLabel *lblOutrasAcoesTela = nullptr;
    QLabel *lblOutrasAcoesVazio = nullptr;
    TCampoListaMarcacao *clbOutrasAcoes = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CancelarEdicao() override;
    void PrepararNovo() override;

    QList<TPerfilAcesso> ListarRegistros(bool &ATemProximaPagina) override;
    TPerfilAcesso ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TPerfilAcesso GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TPerfilAcesso &APerfil) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TPerfilAcesso &APerfil) const override { return APerfil.Nome; }

private:
    bool Editando() const { return FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando; }
    // The matrix item of a grid row, or none (a module header, no row).
    TPermissaoMatrizItem *ItemDaLinha(int ALinha);
    void PreencherGradePermissoes();
    void AjustarColunasPermissao();
    void MostrarOutrasAcoes(int ALinha);
    void clbOutrasAcoesClickCheck(int AItem);

    TPerfilAcessoAcessoRemoto FAPI;
    QList<TPerfilAcessoPermissao> FOpcoesPermissao;
    QStringList FAcoesPermissao;
    QList<TPermissaoMatrizItem> FMatrizPermissoes;
    QList<TPermissaoLinhaGrade> FLinhasGrade;
};
