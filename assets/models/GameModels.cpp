/*
 * Makes material presets and writes the model data as a list of jobs: the texture set, worlds 1 to
 * 4 and one job per prop. Six threads share the list through an atomic counter, so jobs finish in
 * no fixed order and must not depend on each other. A job that throws doesn't stop the rest; once
 * all threads have joined, the first error in list order is thrown.
 */
#include "assets/models/GameModels.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include "assets/models/ModelFile.h"
#include "assets/models/ModelTextures.h"

MeshMaterial Mat(const std::string& name, const std::string& texture) {
    MeshMaterial m;
    m.name = name;
    m.texture = texture;
    return m;
}
MeshMaterial AlphaMat(const std::string& name, const std::string& texture) {
    MeshMaterial m = Mat(name, texture);
    m.overlay = 1;
    m.castsShadow = false;
    m.lightmapped = false;
    return m;
}
MeshMaterial GlowMat(const std::string& name, const std::string& texture) {
    MeshMaterial m = Mat(name, texture);
    m.emissive = true;
    return m;
}

void GenerateModels(const std::string& root) {
    // Jobs: the texture set, each prop, each world's rooms; shared out over a few threads.
    std::vector<std::function<void()>> jobs;
    jobs.push_back([root] { GenerateModelTextures(root); });
    for (int w = 1; w <= 4; ++w) jobs.push_back([root, w] { WriteWorldRooms(root, w); });
    for (const ModelEntry& e : PropModels())
        jobs.push_back([root, e] {
            Mesh m = e.build();
            // Mesh name is the file name up to its first dot: "chair.eff" gives "chair".
            std::string name = e.file.substr(0, e.file.find('.'));
            WriteEffFile(root + "/data/models/" + e.file, name, m);
        });
    std::atomic<size_t> next{0};
    // One slot per job, so threads record errors without a lock.
    std::vector<std::string> errors(jobs.size());
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i]();
            } catch (const std::exception& ex) {
                errors[i] = ex.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 6; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    for (auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
}
