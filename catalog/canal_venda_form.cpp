/*
 * Edits the sales channels of a company on top of the generic register form, which calls the
 * overridden steps here to build controls, validate, list, show and save. A record travels from
 * the API into the controls through MostrarRegistro and back through GravarRegistro. Two rules cut
 * across the methods: the marketplace fields are open and sent only while their box is ticked, and
 * the price tables are fetched once, before a record is loaded or prepared, so that the combo can
 * show the channel's table. FListasCarregadas tells whether that fetch has happened.
 */
#include "catalog/canal_venda_form.h"

#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

// Both access objects share the session context: the first gets a copy of the pointer and the
// second takes it by move. Members are initialized in the order they are declared, so FAPI has to
// stay declared before FAPITabelaPreco, or it could receive an emptied pointer.
TCanalVendaForm::TCanalVendaForm(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TCanalVenda>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FAPITabelaPreco(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Novo canal de venda");
    textos.SelecioneRegistro = QStringLiteral("Selecione um canal de venda.");
    textos.Excluido = QStringLiteral("Canal de venda excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O canal de venda não está em edição.");
    textos.Carregados = QStringLiteral("%d canal(is) de venda carregado(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhum canal de venda encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(860);
    using C = TColunaCadastro<TCanalVenda>;
    DefinirColunas(
        {C::Codigo(QStringLiteral("Código"), 90),
         C::TextoDe(QStringLiteral("Descrição"), 280, &TCanalVenda::Descricao),
         C::TextoDe(QStringLiteral("Presença do comprador"), 300, &TCanalVenda::DescricaoIndicadorPresenca),
         {{QStringLiteral("Tabela de preço"), 200},
          [](const TCanalVenda &ACanal) {
              // A blank name means the channel sets no table of its own, so the cell tells where
              // the price comes from instead of staying empty.
              return Trim(ACanal.DescricaoTabelaPreco).isEmpty() ? QStringLiteral("(do cliente ou padrão)")
                                                                 : ACanal.DescricaoTabelaPreco;
          },
          {}},
         C::Selo(
             QStringLiteral("Padrão"), 90,
             [](const TCanalVenda &ACanal) { return ACanal.CanalPadrao ? QStringLiteral("Sim") : QString(); },
             &TCanalVenda::CanalPadrao),
         C::SeloDe(QStringLiteral("Ativo"), 90, &TCanalVenda::Ativo)},
        1);
}

TDescritorPagina TCanalVendaForm::Descritor()
{
    return {QStringLiteral("canais-venda"), QStringLiteral("Canais de Venda"), QStringLiteral("CANAL_VENDA")};
}

void TCanalVendaForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(
        QStringLiteral("Descrição"), QStringLiteral("Informe uma descrição e pressione F5 para pesquisar."));
    // Same meanings as the kit's list, in the channel's gender.
    filtros.cmbSituacao->clear();
    filtros.cmbSituacao->addItems(
        {QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    filtros.cmbSituacao->setCurrentIndex(0);

    // The page's 12-column ruler places each control by its column: the two check boxes sit in columns 7 and
    // 9 (two columns apart, so "Ativo" keeps its width) and the hints wrap over two lines beside the fields,
    // so no caption is cut at the widths a 1366 x 768 screen gives the section.
    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do canal de venda"), 360);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 360, 36);
    edtDescricao->DefinirLimiteDigitacao(100);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(436, 38, 90, 24);
    chkCanalPadrao =
        Nomeado(new TCampoMarcacao(QStringLiteral("Canal padrão da empresa"), conteudo), "chkCanalPadrao");
    chkCanalPadrao->setGeometry(574, 38, 270, 24);
    lblIndicadorPresenca =
        Nomeado(new QLabel(QStringLiteral("Presença do comprador"), conteudo), "lblIndicadorPresenca");
    lblIndicadorPresenca->setGeometry(24, 76, 400, 20);
    cmbIndicadorPresenca = Nomeado(new TCampoLista(conteudo), "cmbIndicadorPresenca");
    cmbIndicadorPresenca->setGeometry(24, 100, 360, 36);
    // Only the descriptions go into the combo, in table order. MostrarRegistro and GravarRegistro
    // turn index into code and back by position, so the items must not be sorted, filtered or
    // preceded by another entry.
    for (const TCanalVendaIndicadorPresenca &indicador : IndicadoresPresencaCanalVenda())
        cmbIndicadorPresenca->addItem(indicador.Descricao);
    // Nothing is preselected, so the user has to pick the presence code, which ConfigurarValidacao
    // makes mandatory.
    cmbIndicadorPresenca->setCurrentIndex(-1);
    lblAjudaIndicadorPresenca = CriarTextoAjuda(conteudo, "lblAjudaIndicadorPresenca",
                                                QStringLiteral("A NF-e exige este código em toda venda."));
    lblAjudaIndicadorPresenca->setGeometry(436, 100, 372, 40);
    lblAjudaIndicadorPresenca->setWordWrap(true);
    chkIntermediado =
        Nomeado(new TCampoMarcacao(QStringLiteral("A venda acontece em plataforma de terceiro (marketplace)"),
                                   conteudo),
                "chkIntermediado");
    chkIntermediado->setGeometry(24, 148, 600, 24);
    lblCNPJIntermediador =
        Nomeado(new QLabel(QStringLiteral("CNPJ da plataforma"), conteudo), "lblCNPJIntermediador");
    lblCNPJIntermediador->setGeometry(24, 180, 300, 20);
    edtCNPJIntermediador = Nomeado(new TCampoTexto(conteudo), "edtCNPJIntermediador");
    edtCNPJIntermediador->setGeometry(24, 204, 260, 36);
    edtCNPJIntermediador->DefinirLimiteDigitacao(18);
    lblIdentificacaoIntermediador = Nomeado(new QLabel(QStringLiteral("Sua loja na plataforma"), conteudo),
                                            "lblIdentificacaoIntermediador");
    lblIdentificacaoIntermediador->setGeometry(308, 180, 400, 20);
    edtIdentificacaoIntermediador = Nomeado(new TCampoTexto(conteudo), "edtIdentificacaoIntermediador");
    edtIdentificacaoIntermediador->setGeometry(308, 204, 500, 36);
    edtIdentificacaoIntermediador->DefinirLimiteDigitacao(60);
    lblTabelaPreco = Nomeado(new QLabel(QStringLiteral("Tabela de preço"), conteudo), "lblTabelaPreco");
    lblTabelaPreco->setGeometry(24, 248, 400, 20);
    cmbTabelaPreco = Nomeado(new TCampoLista(conteudo), "cmbTabelaPreco");
    cmbTabelaPreco->setGeometry(24, 272, 360, 36);
    lblAjudaTabelaPreco =
        CriarTextoAjuda(conteudo, "lblAjudaTabelaPreco",
                        QStringLiteral("Em branco, o preço vem do cliente ou da tabela padrão."));
    lblAjudaTabelaPreco->setGeometry(436, 272, 372, 40);
    lblAjudaTabelaPreco->setWordWrap(true);
    chkExigeIdExterno =
        Nomeado(new TCampoMarcacao(QStringLiteral("Exigir o número da origem na venda"), conteudo),
                "chkExigeIdExterno");
    chkExigeIdExterno->setGeometry(24, 320, 400, 24);
    // Qt emits toggled for changes made by code as well as by the user, so this also runs while a
    // record is being shown or cleared; AplicarIntermediado sorts those cases out by the form's
    // state.
    connect(chkIntermediado, &QCheckBox::toggled, this, [this] { AplicarIntermediado(); });
    DefinirCampoInicial(edtDescricao);
}

// The ruler of the data section needs FSecaoDados, so CriarControles must have run by this point.
void TCanalVendaForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TCanalVendaForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
    Validacao()->SelecaoObrigatoria(cmbIndicadorPresenca, QStringLiteral("Escolha a presença do comprador."));
    // Handed over as a function and not as a value, so the two marketplace rules follow the box as
    // it stands when they are checked. With the box unticked, both fields may stay empty.
    const auto intermediado = [this] { return chkIntermediado->isChecked(); };
    Validacao()
        ->CampoObrigatorio(edtCNPJIntermediador, QStringLiteral("Informe o CNPJ do intermediador."))
        .Quando(intermediado);
    Validacao()
        ->CampoObrigatorio(edtIdentificacaoIntermediador,
                           QStringLiteral("Informe a identificação da sua loja na plataforma."))
        .Quando(intermediado);
}

void TCanalVendaForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    for (QWidget *controle :
         std::initializer_list<QWidget *>{cmbIndicadorPresenca, chkIntermediado, cmbTabelaPreco,
                                          chkExigeIdExterno, chkCanalPadrao, chkAtivo})
        controle->setEnabled(!ASomenteLeitura);
    // The marketplace fields need both conditions: an editable form and a ticked box. With the
    // form editable and the box unticked they remain read-only, while the description accepts
    // typing.
    const bool camposFechados = ASomenteLeitura || !chkIntermediado->isChecked();
    edtCNPJIntermediador->setReadOnly(camposFechados);
    edtIdentificacaoIntermediador->setReadOnly(camposFechados);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

// Reacts to the marketplace box. Outside inclusion and editing it does nothing, so showing a
// stored record neither empties its fields nor changes what is open.
void TCanalVendaForm::AplicarIntermediado()
{
    if (EstadoCrud() != ecIncluindo && EstadoCrud() != ecEditando)
        return;
    // Text typed for a marketplace is dropped as soon as the box is unticked; ticking it again
    // opens empty fields.
    if (!chkIntermediado->isChecked()) {
        edtCNPJIntermediador->clear();
        edtIdentificacaoIntermediador->clear();
    }
    // Goes through the general method, not just the two fields, so the rule that combines box and
    // read-only state is kept in one place.
    AplicarSomenteLeitura(SomenteLeitura());
}

// Fetches the active price tables the first time and returns at once afterwards. The flag is set
// after Listar succeeds, so a failed fetch is tried again at the next call. Tables created later
// do not appear in a form that has already loaded its list.
void TCanalVendaForm::CarregarTabelas()
{
    if (FListasCarregadas)
        return;
    {
        // The inner block ends this object right after the request, also when the request throws,
        // and before the combo is filled.
        const TProcessamento processamento(*this);
        FTabelasDisponiveis = FAPITabelaPreco.Listar(QString(), true);
    }
    FListasCarregadas = true;
    PreencherListaTabelas(0, QString());
}

// Rebuilds the combo for one channel: the "no table" entry with id 0, the active tables, and the
// channel's own table when it is not among them. With active tables 3 and 5, a channel using 5
// needs no request; one using 8 makes Obter(8) run and gets an extra entry, so its reference can
// be shown and saved unchanged. The extra entry is not added to FTabelasDisponiveis, so it is gone
// when the next channel is shown.
void TCanalVendaForm::PreencherListaTabelas(int AIdTabela, const QString &ADescricaoTabela)
{
    QList<TComboSelecaoPorIdItem> itens{{0, QStringLiteral("(sem tabela própria)")}};
    // An id of zero or less counts as already listed, because the first entry stands for it.
    bool listada = AIdTabela <= 0;
    for (const TTabelaPreco &tabela : std::as_const(FTabelasDisponiveis)) {
        itens.append({tabela.Id, tabela.Descricao});
        listada = listada || tabela.Id == AIdTabela;
    }
    if (!listada) {
        TTabelaPreco tabela;
        try {
            const TProcessamento processamento(*this);
            tabela = FAPITabelaPreco.Obter(AIdTabela);
        } catch (const EHTTPErro &E) {
            // A table the API no longer finds still names the channel's reference as the channel read it; a
            // save then gets the API's own answer instead of dropping the reference unseen.
            if (E.CodigoStatusHTTP() != 404)
                throw;
            tabela.Id = AIdTabela;
            tabela.Descricao = ADescricaoTabela.isEmpty()
                                   ? QStringLiteral("Tabela ") + QString::number(AIdTabela)
                                   : ADescricaoTabela;
        }
        itens.append(
            {tabela.Id, tabela.Ativo ? tabela.Descricao : tabela.Descricao + QStringLiteral(" (inativa)")});
    }
    PreencherComboPorId(cmbTabelaPreco, itens);
    // Selecting comes last because the id must already be among the items.
    SelecionarComboPorId(cmbTabelaPreco, AIdTabela);
}

// The tables come first because MostrarRegistro leaves the price table combo alone until they are
// loaded, and the channel's table would then not be selected.
void TCanalVendaForm::CarregarRegistro()
{
    CarregarTabelas();
    TfrmCadastro::CarregarRegistro();
}

// LimparEditores resets the combo only once the tables are loaded, so they are fetched before the
// base prepares the empty record.
void TCanalVendaForm::PrepararNovo()
{
    CarregarTabelas();
    TfrmCadastro::PrepararNovo();
}

void TCanalVendaForm::PrepararEdicao()
{
    CarregarTabelas();
    TfrmCadastro::PrepararEdicao();
}

// The channels arrive in a single answer, so no further page is ever announced.
QList<TCanalVenda> TCanalVendaForm::ListarRegistros(bool &ATemProximaPagina)
{
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

TCanalVenda TCanalVendaForm::GravarRegistro(bool AInclusao)
{
    TCanalVendaGravacao dados;
    dados.Descricao = edtDescricao->text();
    // Turns the combo's index back into a code: index 6 gives "9". With nothing selected the index
    // is -1, and the range test keeps it from being used as a position.
    const int presenca = cmbIndicadorPresenca->currentIndex();
    if (presenca >= 0 && presenca < IndicadoresPresencaCanalVenda().size())
        dados.IndicadorPresencaNFe = IndicadoresPresencaCanalVenda().at(presenca).Codigo;
    dados.Intermediado = chkIntermediado->isChecked();
    // The marketplace texts are copied only with the box ticked; otherwise they stay empty in the
    // data and are sent that way.
    if (dados.Intermediado) {
        dados.CNPJIntermediador = edtCNPJIntermediador->text();
        dados.IdentificacaoIntermediador = edtIdentificacaoIntermediador->text();
    }
    // The "(sem tabela própria)" entry has id 0, which EscreverCanalVendaJSON sends as null.
    dados.IdTabelaPreco = LerIdSelecionadoCombo(cmbTabelaPreco);
    dados.ExigeIdExterno = chkExigeIdExterno->isChecked();
    dados.CanalPadrao = chkCanalPadrao->isChecked();
    dados.Ativo = chkAtivo->isChecked();
    // An update carries the version the record was read with; a new channel has none and uses 0.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TCanalVendaForm::MostrarRegistro(const TCanalVenda &ACanal)
{
    edtDescricao->setText(ACanal.Descricao);
    // Looks for the position of the channel's code and stops at the first match, so "9" selects
    // index 6. A code that is not in the table leaves -1, and the combo shows no choice instead of
    // a wrong one.
    int presenca = -1;
    for (int i = 0; i < IndicadoresPresencaCanalVenda().size() && presenca < 0; ++i)
        if (IndicadoresPresencaCanalVenda().at(i).Codigo.compare(ACanal.IndicadorPresencaNFe,
                                                                 Qt::CaseInsensitive) == 0)
            presenca = i;
    cmbIndicadorPresenca->setCurrentIndex(presenca);
    // The box before its fields: while editing, unticking it empties them.
    chkIntermediado->setChecked(ACanal.Intermediado);
    edtCNPJIntermediador->setText(ACanal.CNPJIntermediador);
    edtIdentificacaoIntermediador->setText(ACanal.IdentificacaoIntermediador);
    // Refilled for each channel shown, since an inactive table belongs in the list only for the
    // channel that uses it.
    if (FListasCarregadas)
        PreencherListaTabelas(ACanal.IdTabelaPreco, ACanal.DescricaoTabelaPreco);
    chkExigeIdExterno->setChecked(ACanal.ExigeIdExterno);
    chkCanalPadrao->setChecked(ACanal.CanalPadrao);
    chkAtivo->setChecked(ACanal.Ativo);
}

// Sets the starting values of a new channel: everything empty or unticked except "Ativo", so a
// channel is created active unless the user says otherwise.
void TCanalVendaForm::LimparEditores()
{
    edtDescricao->clear();
    cmbIndicadorPresenca->setCurrentIndex(-1);
    chkIntermediado->setChecked(false);
    edtCNPJIntermediador->clear();
    edtIdentificacaoIntermediador->clear();
    // Refilling with id 0 also removes the extra entry a previously shown channel may have added.
    if (FListasCarregadas)
        PreencherListaTabelas(0, QString());
    chkExigeIdExterno->setChecked(false);
    chkCanalPadrao->setChecked(false);
    chkAtivo->setChecked(true);
}
